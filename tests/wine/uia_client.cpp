// A UI Automation client that does the calculator's typical use against the real program, as a
// screen reader on Windows does; windows-uia.sh runs it under Wine on a private display.
//
// It finds the window and each control by name and control type, chooses the first lens type,
// enters the ADD and both spheres, presses a range button, reads the three results and presses
// Exit. Wine implements the client side of UI Automation incompletely: where a call does not
// work, the client names the call and Wine's answer ("wine:" lines), names the check it could
// not make ("skipped:" lines) and goes on the nearest way that does; every other step goes
// through UI Automation and is checked. After the results it presses Ctrl+C and reads the order
// off the Windows clipboard, as text and HTML, and writes the text to copied.txt in the working
// folder; windows-uia.sh reads it back from the X clipboard, which Wine fills, while the program
// still runs, and says so with x-clipboard-read before the client goes on to Exit. One line per
// step; exit status 1 on any failure, 3 when
// the tree below the window is out of reach (see collect), 4 when everything else passed but
// some checks were skipped.
//
// Usage: uia_client tree|windows
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The client API of uiautomationcore.dll, which MinGW-w64's headers do not declare (and whose
// uiautomationcoreapi.h does not compile as C++). The layouts are the documented ones.
DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAPATTERNOBJECT);
constexpr HRESULT uia_e_notsupported = static_cast<HRESULT>(0x80040204);
enum TreeScope { TreeScope_Element = 1 };
enum ConditionType { ConditionType_True = 0 };
enum AutomationElementMode { AutomationElementMode_Full = 1 };

struct UiaCondition {
    ConditionType type;
};

struct UiaCacheRequest {
    UiaCondition* view_condition;
    TreeScope scope;
    PROPERTYID* properties;
    int property_count;
    PATTERNID* patterns;
    int pattern_count;
    AutomationElementMode mode;
};

constexpr int button_type = 50000;
constexpr int combo_box_type = 50003;
constexpr int edit_type = 50004;
constexpr int list_type = 50008;
constexpr int radio_button_type = 50013;
constexpr int text_type = 50020;
constexpr int custom_type = 50025;
constexpr int window_type = 50032;

std::string type_name(int type)
{
    switch (type) {
    case button_type:
        return "Button";
    case combo_box_type:
        return "ComboBox";
    case edit_type:
        return "Edit";
    case radio_button_type:
        return "RadioButton";
    case text_type:
        return "Text";
    case custom_type:
        return "Custom";
    case window_type:
        return "Window";
    default:
        return "control type " + std::to_string(type);
    }
}

// Bound to uiautomationcore.dll by name, so that a missing export is a finding, not a load failure.
struct Uia {
    HRESULT(WINAPI* node_from_handle)(HWND, HUIANODE*) = nullptr;
    HRESULT(WINAPI* get_property_value)(HUIANODE, PROPERTYID, VARIANT*) = nullptr;
    BOOL(WINAPI* node_release)(HUIANODE) = nullptr;
    HRESULT(WINAPI* node_from_variant)(VARIANT*, HUIANODE*) = nullptr;
    HRESULT(WINAPI* navigate)
    (HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*) = nullptr;
    HRESULT(WINAPI* get_pattern_provider)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT*) = nullptr;
    BOOL(WINAPI* pattern_release)(HUIAPATTERNOBJECT) = nullptr;
    HRESULT(WINAPI* invoke)(HUIAPATTERNOBJECT) = nullptr;
    HRESULT(WINAPI* set_value)(HUIAPATTERNOBJECT, LPCWSTR) = nullptr;
};
Uia uia;

template <typename Function> void bind(HMODULE module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Every wait is bounded: a call that Wine never answers must not hold the test. The bounds
// are generous, as a busy machine answers slowly; a wait whose state comes sooner ends then.
constexpr DWORD call_limit_ms = 30000;
constexpr DWORD start_limit_ms = 60000;
constexpr DWORD step_limit_ms = 60000;

std::string narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// Ends the process at once: a thread stuck in a call must not keep it alive or block its exit.
[[noreturn]] void finish(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));
}

[[noreturn]] void fail(const std::string& message)
{
    std::printf("FAIL: %s\n", message.c_str());
    finish(1);
}

void ok(const std::string& message)
{
    std::printf("ok: %s\n", message.c_str());
    std::fflush(stdout);
}

// The checks that a call Wine lacks kept from being made. A run that passes every other check
// ends with checks_skipped instead of 0, so that it is not taken for a full pass.
constexpr int checks_skipped = 4;
int skipped_count = 0;

void skipped(const std::string& check)
{
    std::printf("skipped: %s\n", check.c_str());
    std::fflush(stdout);
    ++skipped_count;
}

// How a call ended: it returned (with hr), it reached an export that Wine has only as a stub,
// or it did not return within its limit.
struct Answer {
    enum Kind { returned, stub, hung } kind = returned;
    HRESULT hr = S_OK;
    std::string stub_name;

    bool succeeded() const { return kind == returned && SUCCEEDED(hr); }
    std::string describe() const
    {
        char text[200];
        if (kind == stub)
            std::snprintf(text, sizeof text, "raised Wine's stub exception 0x80000100: %s is not implemented",
                stub_name.c_str());
        else if (kind == hung)
            std::snprintf(text, sizeof text, "did not return within %lu s", call_limit_ms / 1000);
        else
            std::snprintf(text, sizeof text, "returned 0x%08lX", static_cast<unsigned long>(hr));
        return text;
    }
};

// What Wine raises when a program calls an export that it declares but does not implement.
constexpr DWORD wine_stub_exception = 0x80000100;

std::atomic<DWORD> guarded_thread{0};
std::atomic<bool> stub_reached{false};
char stub_name[128];

[[noreturn]] void leave_stub()
{
    ExitThread(1);
}

// A stub in a guarded call ends that call's thread instead of the process.
LONG CALLBACK on_exception(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != wine_stub_exception || GetCurrentThreadId() != guarded_thread.load())
        return EXCEPTION_CONTINUE_SEARCH;
    const char* module = record->NumberParameters >= 2
        ? reinterpret_cast<const char*>(record->ExceptionInformation[0])
        : nullptr;
    const char* function = record->NumberParameters >= 2
        ? reinterpret_cast<const char*>(record->ExceptionInformation[1])
        : nullptr;
    std::snprintf(stub_name, sizeof stub_name, "%s.%s", module ? module : "?",
        function && reinterpret_cast<ULONG_PTR>(function) > 0xFFFF ? function : "?");
    stub_reached = true;
    CONTEXT* context = exception->ContextRecord;
    context->Rsp = ((context->Rsp - 1024) & ~DWORD64{15}) - 8;
    context->Rip = reinterpret_cast<DWORD64>(&leave_stub);
    return EXCEPTION_CONTINUE_EXECUTION;
}

struct Job {
    std::function<HRESULT()> call;
    HRESULT hr = E_FAIL;
};

DWORD WINAPI run_job(void* argument)
{
    auto* job = static_cast<Job*>(argument);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    job->hr = job->call();
    CoUninitialize();
    return 0;
}

// Runs one call on a thread of its own with a time limit. What the call writes must live in
// memory that it owns (captured shared_ptr): a call that never returns keeps its job forever.
Answer guarded(std::function<HRESULT()> call, DWORD limit_ms = call_limit_ms)
{
    auto* job = new Job{std::move(call)};
    stub_reached = false;
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, run_job, job, CREATE_SUSPENDED, &id);
    if (!thread)
        fail("cannot start a thread for a UI Automation call");
    guarded_thread = id;
    ResumeThread(thread);
    const DWORD waited = WaitForSingleObject(thread, limit_ms);
    CloseHandle(thread);
    Answer answer;
    if (waited == WAIT_TIMEOUT) {
        answer.kind = Answer::hung;
        answer.hr = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        return answer;
    }
    if (stub_reached) {
        answer.kind = Answer::stub;
        answer.hr = E_NOTIMPL;
        answer.stub_name = stub_name;
    } else {
        answer.hr = job->hr;
    }
    delete job;
    return answer;
}

struct Variant {
    VARIANT value;
    Variant() { VariantInit(&value); }
    ~Variant() { VariantClear(&value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// A control: its node, its name and control type as read once, and its own window if it has one.
struct Element {
    HUIANODE node = nullptr;
    std::wstring name;
    int type = 0;
    HWND hwnd = nullptr;

    std::string describe() const { return type_name(type) + " '" + narrow(name) + "'"; }
};

// One property of a node. Empty when the property is not supported (UI Automation's reserved
// value, or nothing); the test fails if the call itself fails.
std::shared_ptr<Variant> property(HUIANODE node, PROPERTYID id, const char* what)
{
    auto value = std::make_shared<Variant>();
    const Answer answer = guarded([=] { return uia.get_property_value(node, id, &value->value); });
    if (!answer.succeeded())
        fail(std::string("UiaGetPropertyValue(") + what + ") " + answer.describe());
    if (value->value.vt == VT_UNKNOWN)
        VariantClear(&value->value);
    return value;
}

std::optional<std::wstring> text_property(HUIANODE node, PROPERTYID id, const char* what)
{
    const auto value = property(node, id, what);
    if (value->value.vt != VT_BSTR)
        return std::nullopt;
    return std::wstring(value->value.bstrVal ? value->value.bstrVal : L"");
}

std::optional<int> int_property(HUIANODE node, PROPERTYID id, const char* what)
{
    const auto value = property(node, id, what);
    if (value->value.vt != VT_I4)
        return std::nullopt;
    return value->value.lVal;
}

std::optional<bool> bool_property(HUIANODE node, PROPERTYID id, const char* what)
{
    const auto value = property(node, id, what);
    if (value->value.vt != VT_BOOL)
        return std::nullopt;
    return value->value.boolVal != VARIANT_FALSE;
}

Element read_element(HUIANODE node)
{
    Element element;
    element.node = node;
    element.name = text_property(node, UIA_NamePropertyId, "Name").value_or(L"");
    element.type = int_property(node, UIA_ControlTypePropertyId, "ControlType").value_or(0);
    return element;
}

bool wait_until(const std::function<bool()>& condition, DWORD limit_ms)
{
    const ULONGLONG deadline = GetTickCount64() + limit_ms;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(100);
    }
}

// The calculator as a screen reader finds it: among the desktop's visible windows, the one
// whose UI Automation name it is.
Element find_window(HWND& hwnd)
{
    Element window;
    const auto found = [&] {
        std::vector<HWND> windows;
        EnumWindows(
            [](HWND candidate, LPARAM list) {
                if (IsWindowVisible(candidate))
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(candidate);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        for (HWND candidate : windows) {
            auto node = std::make_shared<HUIANODE>(nullptr);
            const Answer answer = guarded([=] { return uia.node_from_handle(candidate, node.get()); });
            if (answer.kind == Answer::hung)
                fail("UiaNodeFromHandle on a visible window " + answer.describe());
            if (!answer.succeeded() || !*node)
                continue;
            const Element element = read_element(*node);
            if (element.name == L"Brolvent calculator") {
                window = element;
                hwnd = candidate;
                return true;
            }
            uia.node_release(*node);
        }
        return false;
    };
    if (!wait_until(found, start_limit_ms))
        fail("no visible window named 'Brolvent calculator' through UiaNodeFromHandle within 60 s");
    if (window.type != window_type)
        fail("the calculator's control type is " + std::to_string(window.type) + ", not Window (50032)");
    return window;
}

// The nodes of a cache request's answer: one row per element, the node in column 0.
std::vector<HUIANODE> nodes_of(SAFEARRAY* rows)
{
    std::vector<HUIANODE> nodes;
    if (!rows)
        return nodes;
    LONG first = 0, last = -1, column = 0;
    SafeArrayGetLBound(rows, 1, &first);
    SafeArrayGetUBound(rows, 1, &last);
    SafeArrayGetLBound(rows, 2, &column);
    for (LONG row = first; row <= last; ++row) {
        LONG index[2] = {row, column};
        Variant cell;
        HUIANODE node = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(rows, index, &cell.value))
            && SUCCEEDED(uia.node_from_variant(&cell.value, &node)) && node)
            nodes.push_back(node);
    }
    return nodes;
}

UiaCondition true_condition{ConditionType_True};
PROPERTYID requested[] = {UIA_NamePropertyId, UIA_ControlTypePropertyId};
UiaCacheRequest element_request{
    &true_condition, TreeScope_Element, requested, 2, nullptr, 0, AutomationElementMode_Full};

// The next node in a direction, by UiaNavigate; a null node at the end.
Answer navigate(HUIANODE from, NavigateDirection direction, HUIANODE& next)
{
    struct Result {
        SAFEARRAY* rows = nullptr;
        BSTR structure = nullptr;
    };
    auto result = std::make_shared<Result>();
    const Answer answer = guarded([=] {
        return uia.navigate(
            from, direction, &true_condition, &element_request, &result->rows, &result->structure);
    });
    if (answer.succeeded()) {
        const std::vector<HUIANODE> nodes = nodes_of(result->rows);
        next = nodes.empty() ? nullptr : nodes.front();
    }
    return answer;
}

// The elements below `parent` in document order, by UiaNavigate, `depth` levels deep. A list's
// items are values, not controls: they are not walked.
Answer walk(HUIANODE parent, int depth, std::vector<Element>& elements)
{
    HUIANODE child = nullptr;
    Answer answer = navigate(parent, NavigateDirection_FirstChild, child);
    while (answer.succeeded() && child) {
        const Element element = read_element(child);
        elements.push_back(element);
        if (depth > 1 && element.type != list_type) {
            answer = walk(element.node, depth - 1, elements);
            if (!answer.succeeded())
                return answer;
        }
        answer = navigate(element.node, NavigateDirection_NextSibling, child);
    }
    return answer;
}

// How the controls are reached. Through the tree below the window (UiaNavigate), as on
// Windows; or, where Wine cannot give the tree, each control by its own window handle
// (UiaNodeFromHandle), with the program started with a native window for every widget.
enum class Route { tree, windows };

// Status of a run whose tree UiaNavigate could not give: the runner goes on with Route::windows.
constexpr int tree_out_of_reach = 3;

std::vector<Element> collect(Route route, const Element& window, HWND hwnd)
{
    std::vector<Element> elements;
    if (route == Route::tree) {
        const Answer answer = walk(window.node, 3, elements);
        if (answer.kind == Answer::hung && elements.empty()) {
            // The program's provider lives in its main thread's apartment (Qt asks for COM
            // threading). Wine hands each element it finds to a thread of its own, which asks
            // the main thread for the element's runtime id while the main thread waits on it.
            std::printf("wine: UiaNavigate(NavigateDirection_FirstChild) on the window %s: Wine 8's provider "
                        "thread and the program's main thread wait on each other, and the program no longer "
                        "answers\n",
                answer.describe().c_str());
            finish(tree_out_of_reach);
        }
        if (!answer.succeeded())
            fail("UiaNavigate " + answer.describe() + " after " + std::to_string(elements.size())
                + " elements");
        return elements;
    }
    std::vector<HWND> children;
    EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    // A window's node is made once: Wine takes a few hundred milliseconds for each, and the
    // controls do not change their names or types.
    static std::map<HWND, Element> known;
    for (HWND child : children) {
        auto& element = known[child];
        if (!element.node) {
            auto node = std::make_shared<HUIANODE>(nullptr);
            const Answer answer = guarded([=] { return uia.node_from_handle(child, node.get()); });
            if (!answer.succeeded() || !*node)
                fail("UiaNodeFromHandle on a child window of the calculator " + answer.describe());
            element = read_element(*node);
            element.hwnd = child;
        }
        elements.push_back(element);
    }
    return elements;
}

int count(const std::vector<Element>& elements, int type, const std::wstring& name)
{
    int matches = 0;
    for (const Element& element : elements)
        matches += element.type == type && element.name == name;
    return matches;
}

// The one element of a type and name, as a screen reader finds a control by what it hears.
const Element& find(const std::vector<Element>& elements, int type, const std::wstring& name)
{
    const Element* match = nullptr;
    for (const Element& element : elements)
        if (element.type == type && element.name == name)
            match = &element;
    if (count(elements, type, name) != 1) {
        std::string seen;
        for (const Element& element : elements)
            seen += (seen.empty() ? "" : ", ") + element.describe();
        fail(std::to_string(count(elements, type, name)) + " elements of control type " + type_name(type)
            + " named '" + narrow(name) + "', expected one (there are " + seen + ")");
    }
    return *match;
}

// Whether a pattern call can be made at all. Wine 8 has UiaGetPatternProvider and the pattern
// functions only as stubs; that is found out once, and said once.
bool patterns_missing = false;

// Where the element is on the screen: its BoundingRectangle, or where Wine has none to give,
// its window's rectangle.
RECT bounds(const Element& element)
{
    RECT rect{};
    const auto value = std::make_shared<Variant>();
    const HUIANODE node = element.node;
    const Answer answer = guarded(
        [=] { return uia.get_property_value(node, UIA_BoundingRectanglePropertyId, &value->value); });
    if (answer.succeeded() && value->value.vt == (VT_ARRAY | VT_R8)) {
        double* numbers = nullptr;
        SafeArrayAccessData(value->value.parray, reinterpret_cast<void**>(&numbers));
        rect = {static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1]),
            static_cast<LONG>(numbers[0] + numbers[2]), static_cast<LONG>(numbers[1] + numbers[3])};
        SafeArrayUnaccessData(value->value.parray);
    } else if (!element.hwnd) {
        fail("UiaGetPropertyValue(BoundingRectangle) of " + element.describe() + " " + answer.describe()
            + ", and it has no window of its own");
    } else {
        static bool said = false;
        if (!said) {
            std::printf(
                "wine: UiaGetPropertyValue(BoundingRectangle) %s; the place is its window's rectangle\n",
                answer.describe().c_str());
            skipped("the controls' places as UI Automation reports them (BoundingRectangle)");
        }
        said = true;
        GetWindowRect(element.hwnd, &rect);
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        fail(element.describe() + " is nowhere on the screen");
    return rect;
}

// Queues the input; the program takes it in order, after whatever was sent before.
void send(std::vector<INPUT> inputs)
{
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        fail("SendInput did not take all input");
}

INPUT key(WORD virtual_key, WORD character, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.wScan = character;
    input.ki.dwFlags = (character ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// A click in the middle of the place the element reports. The pointer's move is queued with
// the click, so that the click lands there even when earlier input is still being handled.
void click(const Element& element)
{
    const RECT rect = bounds(element);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send({move, down, up});
}

// Whether the element holds the keyboard focus, as the program itself reports it.
bool has_focus(const Element& element)
{
    return bool_property(element.node, UIA_HasKeyboardFocusPropertyId, "HasKeyboardFocus").value_or(false);
}

// Replaces the text of an Edit: a click into it, then Ctrl+A and the characters once the click
// has given it the focus. Keys sent sooner can reach the control that had the focus before, as
// a busy program may not yet have taken the click.
void type_into(const Element& edit, const std::wstring& text)
{
    click(edit);
    if (!wait_until([&] { return has_focus(edit); }, step_limit_ms))
        fail("a click into " + edit.describe() + " did not give it the keyboard focus within "
            + std::to_string(step_limit_ms / 1000) + " s");
    send({key(VK_CONTROL, 0, false), key('A', 0, false), key('A', 0, true), key(VK_CONTROL, 0, true)});
    std::vector<INPUT> keys;
    for (wchar_t c : text) {
        keys.push_back(key(0, c, false));
        keys.push_back(key(0, c, true));
    }
    send(keys);
}

std::string pattern_text(PATTERNID pattern)
{
    return pattern == UIA_InvokePatternId ? "InvokePattern_Invoke" : "ValuePattern_SetValue";
}

// Invokes a control, or sets an Edit's text, through its pattern; where Wine cannot make pattern
// calls, by a click or by typing at the element's place instead.
void act(const Element& element, PATTERNID pattern, const std::wstring& text = {})
{
    if (!patterns_missing) {
        const HUIANODE node = element.node;
        const Answer answer = guarded([=]() -> HRESULT {
            if (!uia.get_pattern_provider || !uia.invoke || !uia.set_value)
                return E_NOTIMPL;
            HUIAPATTERNOBJECT object = nullptr;
            HRESULT hr = uia.get_pattern_provider(node, pattern, &object);
            if (FAILED(hr))
                return hr;
            if (!object)
                return uia_e_notsupported;
            hr = pattern == UIA_InvokePatternId ? uia.invoke(object) : uia.set_value(object, text.c_str());
            uia.pattern_release(object);
            return hr;
        });
        if (answer.succeeded()) {
            ok(pattern_text(pattern) + " on " + element.describe());
            return;
        }
        if (answer.kind != Answer::stub && !(answer.kind == Answer::returned && answer.hr == E_NOTIMPL))
            fail("UiaGetPatternProvider and " + pattern_text(pattern) + " on " + element.describe() + " "
                + answer.describe());
        std::printf("wine: UiaGetPatternProvider(%s) on %s %s; this and every later pattern call is made "
                    "by pointer and keys at the element's place instead\n",
            pattern == UIA_InvokePatternId ? "UIA_InvokePatternId" : "UIA_ValuePatternId",
            element.describe().c_str(), answer.describe().c_str());
        skipped("pressing and filling in the controls through their patterns (InvokePattern_Invoke, "
                "ValuePattern_SetValue): clicked and typed into instead");
        patterns_missing = true;
    }
    if (pattern == UIA_InvokePatternId) {
        click(element);
        ok("clicked " + element.describe() + " at its place");
    } else {
        type_into(element, text);
        ok("typed '" + narrow(text) + "' into " + element.describe() + " at its place");
    }
}

// The clipboard's text, "\r\n" read as "\n"; empty when it holds none or another program has it open.
std::wstring clipboard_text()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            for (const wchar_t* c = chars; *c; ++c)
                if (*c != L'\r')
                    text += *c;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void set_clipboard_text(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        fail("cannot open the clipboard");
    EmptyClipboard();
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// Ctrl+C with the focus on the pressed range: the order of the typical use on the clipboard,
// its plain text as a lab reads it and its HTML table for a paste into a mail.
void copy_order(const std::wstring& expected)
{
    const std::wstring sentinel = L"what the clipboard held before";
    set_clipboard_text(sentinel);
    send({key(VK_CONTROL, 0, false), key('C', 0, false), key('C', 0, true), key(VK_CONTROL, 0, true)});
    std::wstring copied;
    if (!wait_until([&] { return (copied = clipboard_text()) != sentinel; }, step_limit_ms))
        fail("Ctrl+C after the results left the clipboard as it was");
    if (copied.rfind(expected, 0) != 0 || copied.find(L"Calculated with: Brolvent ") == std::wstring::npos)
        fail("Ctrl+C put '" + narrow(copied) + "' on the clipboard, expected '" + narrow(expected)
            + "' and the version");
    if (!IsClipboardFormatAvailable(RegisterClipboardFormatW(L"HTML Format")))
        fail("Ctrl+C put no HTML on the clipboard");
    // Written whole, then named, so that the script never reads half of it.
    std::FILE* file = std::fopen("copied.part", "wb");
    if (file == nullptr)
        fail("cannot write copied.part");
    const std::string bytes = narrow(copied);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written
        || !MoveFileExW(L"copied.part", L"copied.txt", MOVEFILE_REPLACE_EXISTING))
        fail("cannot write copied.txt");
    ok("Ctrl+C put the order on the clipboard, as text and HTML");
    // The X clipboard holds the order only while the program that copied it runs: Exit waits
    // until the script has read it.
    if (!wait_until(
            [] { return GetFileAttributesW(L"x-clipboard-read") != INVALID_FILE_ATTRIBUTES; }, step_limit_ms))
        fail("windows-uia.sh did not read the X clipboard after the copy");
}

bool enabled(const Element& element)
{
    const auto value = bool_property(element.node, UIA_IsEnabledPropertyId, "IsEnabled");
    if (!value)
        fail(element.describe() + " has no IsEnabled property");
    return *value;
}

// Whether a RadioButton is the chosen one; empty where Wine cannot read it (it reads no pattern
// property: the choice then shows in the controls that follow it).
std::optional<bool> selected(const Element& element)
{
    static bool readable = true;
    if (!readable)
        return std::nullopt;
    const auto value = std::make_shared<Variant>();
    const HUIANODE node = element.node;
    const Answer answer = guarded(
        [=] { return uia.get_property_value(node, UIA_SelectionItemIsSelectedPropertyId, &value->value); });
    if (answer.kind == Answer::returned && answer.hr == E_NOTIMPL) {
        std::printf("wine: UiaGetPropertyValue(SelectionItem.IsSelected) %s; the choice shows in the lists "
                    "and range buttons that follow it instead\n",
            answer.describe().c_str());
        skipped("which lens type is selected (SelectionItem.IsSelected)");
        readable = false;
        return std::nullopt;
    }
    if (!answer.succeeded() || value->value.vt != VT_BOOL)
        fail("UiaGetPropertyValue(SelectionItem.IsSelected) of " + element.describe() + " "
            + answer.describe() + " with VARIANT type " + std::to_string(value->value.vt));
    return value->value.boolVal != VARIANT_FALSE;
}

// What a screen reader reads out for a result: its description, where the number is.
std::wstring description(const Element& element)
{
    return text_property(element.node, UIA_FullDescriptionPropertyId, "FullDescription").value_or(L"");
}

// The typical use the client does, from the case file (windows-uia.sh reads it): the texts
// typed into the lists, the range pressed, what then shows, and the order a copy gives, up
// to the program's version.
struct Case {
    int range;
    std::wstring add, right_sphere, left_sphere;
    std::wstring shift, right_reading, left_reading;
    std::wstring order;
};

// An argument as UTF-16: the case file's texts are ASCII, and the order's line ends are '\n'.
std::wstring wide(const char* text)
{
    const std::string bytes(text);
    return std::wstring(bytes.begin(), bytes.end());
}

const wchar_t* const ranges[] = {
    L"Range Infinity", L"Range 4.00 m", L"Range 2.00 m", L"Range 1.35 m", L"Range 1.00 m", L"Range 0.80 m"};

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string mode = argc == 10 ? argv[1] : "";
    if (mode != "tree" && mode != "windows") {
        std::printf("usage: uia_client tree|windows <range> <add> <right sphere> <left sphere> <shift> "
                    "<right reading> <left reading> <order up to its version>\n"
                    "(a typical use of Tarnwick Office from the case file)\n");
        return 2;
    }
    const Case use{std::atoi(argv[2]), wide(argv[3]), wide(argv[4]), wide(argv[5]), wide(argv[6]),
        wide(argv[7]), wide(argv[8]), wide(argv[9])};
    if (use.range < 0 || use.range >= static_cast<int>(std::size(ranges)))
        fail("no range " + std::string(argv[2]));
    const Route route = mode == "tree" ? Route::tree : Route::windows;
    AddVectoredExceptionHandler(1, on_exception);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core)
        fail("cannot load uiautomationcore.dll");
    bind(core, "UiaNodeFromHandle", uia.node_from_handle);
    bind(core, "UiaGetPropertyValue", uia.get_property_value);
    bind(core, "UiaNodeRelease", uia.node_release);
    bind(core, "UiaHUiaNodeFromVariant", uia.node_from_variant);
    bind(core, "UiaNavigate", uia.navigate);
    bind(core, "UiaGetPatternProvider", uia.get_pattern_provider);
    bind(core, "UiaPatternRelease", uia.pattern_release);
    bind(core, "InvokePattern_Invoke", uia.invoke);
    bind(core, "ValuePattern_SetValue", uia.set_value);
    if (!uia.node_from_handle || !uia.get_property_value || !uia.node_release || !uia.node_from_variant
        || !uia.navigate)
        fail("uiautomationcore.dll lacks UiaNodeFromHandle, UiaGetPropertyValue, UiaNodeRelease, "
             "UiaHUiaNodeFromVariant or UiaNavigate");

    HWND hwnd = nullptr;
    const Element window = find_window(hwnd);
    ok("UiaNodeFromHandle: the calculator window is " + window.describe());

    const std::vector<Element> start = collect(route, window, hwnd);
    ok(std::to_string(start.size())
        + (route == Route::tree ? " elements below the window by UiaNavigate"
                                : " child windows, each with its element"));
    // The start as a screen reader hears it: each lens type a RadioButton with its access key,
    // neither chosen, and the prompt telling both keys.
    const Element& tarnwick = find(start, radio_button_type, L"Tarnwick Office");
    const Element& halvex = find(start, radio_button_type, L"Halvex Office");
    for (const auto& [selector, key] : {std::pair{&tarnwick, L"Alt+T"}, std::pair{&halvex, L"Alt+H"}}) {
        const std::wstring heard
            = text_property(selector->node, UIA_AccessKeyPropertyId, "AccessKey").value_or(L"");
        if (heard != key)
            fail(selector->describe() + " has the access key '" + narrow(heard) + "', not " + narrow(key));
        if (selected(*selector).value_or(false))
            fail(selector->describe() + " is selected before any choice");
    }
    const std::wstring hint = description(find(start, custom_type, L"Please choose a lens type above."));
    for (const wchar_t* phrase : {L"Alt+T for Tarnwick Office", L"Alt+H for Halvex Office"})
        if (hint.find(phrase) == std::wstring::npos)
            fail("the prompt's description '" + narrow(hint) + "' does not say '" + narrow(phrase) + "'");
    find(start, button_type, L"Exit");
    ok("both lens types are RadioButtons with access keys Alt+T and Alt+H; the prompt says: " + narrow(hint));

    act(tarnwick, UIA_InvokePatternId);
    if (const auto chosen = selected(tarnwick); chosen && !*chosen)
        fail(tarnwick.describe() + " is not selected after it was chosen");
    if (selected(halvex).value_or(false))
        fail(halvex.describe() + " is selected after Tarnwick Office was chosen");

    // The lists and the range buttons are shown once a lens type is chosen (and only then get
    // a window of their own, where every widget has one).
    const wchar_t* const lists[] = {L"ADD (reading addition)", L"RE Dist SPH (right eye distance sphere)",
        L"LE Dist SPH (left eye distance sphere)"};
    std::vector<Element> chosen;
    const auto all_shown = [&] {
        chosen = collect(route, window, hwnd);
        for (const wchar_t* name : lists)
            if (count(chosen, combo_box_type, name) != 1 || count(chosen, edit_type, name) != 1)
                return false;
        for (const wchar_t* name : ranges)
            if (count(chosen, button_type, name) != 1)
                return false;
        return true;
    };
    wait_until(all_shown, step_limit_ms);
    std::vector<const Element*> buttons;
    for (const wchar_t* name : ranges) {
        buttons.push_back(&find(chosen, button_type, name));
        if (enabled(*buttons.back()))
            fail(buttons.back()->describe() + " is enabled before any ADD");
    }
    const Element& range = *buttons[static_cast<std::size_t>(use.range)];
    // Each list is a ComboBox whose Edit, of the same name, holds the text.
    const Element* edits[3];
    for (int i = 0; i < 3; ++i) {
        find(chosen, combo_box_type, lists[i]);
        edits[i] = &find(chosen, edit_type, lists[i]);
    }
    ok("after Tarnwick Office: the ADD and both sphere lists are ComboBoxes, each with its Edit; the six "
       "ranges are Buttons, none enabled before an ADD");

    act(*edits[0], UIA_ValuePatternId, use.add);
    if (!wait_until([&] { return enabled(range); }, step_limit_ms))
        fail(range.describe() + " is not enabled after Tarnwick Office and ADD " + narrow(use.add));
    ok(range.describe() + " is enabled after ADD " + narrow(use.add));
    act(*edits[1], UIA_ValuePatternId, use.right_sphere);
    act(*edits[2], UIA_ValuePatternId, use.left_sphere);
    act(range, UIA_InvokePatternId);

    // Read as a screen reader reads them: each result a Text by name, its number as its
    // description, and the range button's description saying all three.
    const struct {
        std::wstring name;
        std::wstring value;
        std::wstring spoken;
    } results[] = {
        {L"Shift", use.shift, L"shift " + use.shift},
        {L"Right eye reading", use.right_reading, L"right eye reading " + use.right_reading},
        {L"Left eye reading", use.left_reading, L"left eye reading " + use.left_reading},
    };
    const std::vector<Element> shown = collect(route, window, hwnd);
    for (const auto& result : results) {
        const Element& label = find(shown, text_type, result.name);
        std::wstring heard;
        if (!wait_until([&] { return (heard = description(label)) == result.value; }, step_limit_ms))
            fail(label.describe() + " is described as '" + narrow(heard) + "', expected '"
                + narrow(result.value) + "'");
        ok(label.describe() + " reads " + narrow(heard));
    }
    const std::wstring summary = description(range);
    for (const auto& result : results)
        if (summary.find(result.spoken) == std::wstring::npos)
            fail(range.describe() + " is described as '" + narrow(summary) + "', without '"
                + narrow(result.spoken) + "'");
    ok(range.describe() + " is described as '" + narrow(summary) + "'");

    copy_order(use.order);

    act(find(shown, button_type, L"Exit"), UIA_InvokePatternId);
    if (!wait_until([&] { return !IsWindow(hwnd); }, step_limit_ms))
        fail(
            "the calculator window is still there " + std::to_string(step_limit_ms / 1000) + " s after Exit");
    ok("Exit closed the calculator window");
    finish(skipped_count == 0 ? 0 : checks_skipped);
}
