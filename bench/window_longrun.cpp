// Long-run memory report for the calculator window: the advertisement rotation
// driven for 10,000 ticks and range presses through the real window
// (offscreen), with heap use and resident size before, during and after.
//
// Everything goes through the window as a user or its own timer would: the
// panel's Timer1 runs with its interval shortened to 0 ms (the tick handler is
// the window's own), and the presses are mouse clicks on the range buttons.
// Two press runs of 100,000 each: a day's mix, with ADD and sphere texts typed
// (list values, typed junk, 300-digit numbers) and lens types clicked between
// the presses; and the presses alone, with the window held in one state.
//
// Heap use is glibc's mallinfo2().uordblks (bytes in use of the C heap, which
// Qt's and the program's allocations share); the resident size comes from
// /proc/self/statm. Every figure is taken with the event queue drained and the
// window brought back to the same state (a lens-type click), after a warm-up
// that fills the one-time caches (fonts, the pictures' renderings).
//
// The mix's figure includes the toolkit's text caches, which fill as new texts
// are drawn and then level off (near 220 KB on Qt 6.4, flat from 200,000 to
// 400,000 mixed presses); so the mix is held to a loose bound, and the presses
// alone and the ticks to a tight one. Exits non-zero past a bound.
#include "design/timings.h"
#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace brolvent;

constexpr int tick_count = 10'000;
constexpr int press_count = 100'000;
constexpr int checkpoints = 4;
// Growth allowed over a whole run. Ticks and the presses alone: below one lost
// byte a press or seven a tick, well above the allocator's noise. The mix:
// ten bytes a press, far above where the toolkit's text caches level off.
constexpr long long tight_bound = 64 * 1024;
constexpr long long mix_bound = 1024 * 1024;

struct Memory {
    long long heap = -1; // bytes in use of the C heap; -1 without mallinfo2
    long long rss = -1; // resident bytes
};

Memory memory()
{
    // Let queued paints and deferred deletions run first, so they are not counted as growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Memory now;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    now.heap = static_cast<long long>(mallinfo2().uordblks);
#endif
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    if (statm >> pages >> resident)
        now.rss = resident * sysconf(_SC_PAGESIZE);
    return now;
}

void print_row(const char* what, long long count, const Memory& now, const Memory& base, double seconds)
{
    std::printf("  %-18s %9lld %14lld %+12lld %12lld %+12lld %9.2f\n", what, count, now.heap,
        now.heap - base.heap, now.rss / 1024, (now.rss - base.rss) / 1024, seconds);
}

void print_header()
{
    std::printf("  %-18s %9s %14s %12s %12s %12s %9s\n", "", "count", "heap in use", "heap growth", "RSS KiB",
        "RSS growth", "seconds");
}

// Counts the ticks of Timer1 by the picture Image1 shows after each, and checks their order.
// Connected after the window's own tick handler, it runs after it.
class TickCounter {
public:
    TickCounter(const QWidget* window, QTimer* timer, const Picture* image) : m_image(image)
    {
        for (std::size_t k = 0; k < m_turn.size(); ++k)
            m_turn[k] = window->findChild<Picture*>(QStringLiteral("imgAD(%1)").arg(k))->picture();
        QObject::connect(timer, &QTimer::timeout, timer, [this] { count(); });
    }
    int ticks = 0;
    int out_of_turn = 0;

private:
    void count()
    {
        const auto shown = std::find(m_turn.begin(), m_turn.end(), m_image->picture()) - m_turn.begin();
        if (ticks > 0 && shown != (m_last + 1) % std::ssize(m_turn))
            ++out_of_turn;
        m_last = shown;
        ++ticks;
    }

    const Picture* m_image;
    // The pictures that take turns, 0..2.
    std::array<const QSvgRenderer*, 3> m_turn{};
    std::ptrdiff_t m_last = 0;
};

// Runs the panel's own timer at full speed until `count` more ticks were shown.
double run_ticks(QTimer* timer, TickCounter& counter, int count)
{
    const auto start = std::chrono::steady_clock::now();
    const int target = counter.ticks + count;
    timer->start(0);
    while (counter.ticks < target)
        QCoreApplication::processEvents();
    timer->start(timings::ad_interval_ms);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fixed-seed generator, so every run makes the same presses.
struct Lcg {
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    std::size_t below(std::size_t bound)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    }
};

class Presser {
public:
    explicit Presser(FrmMain* window)
    {
        for (std::size_t i = 0; i < m_ranges.size(); ++i) {
            const QString name = QStringLiteral("Command1(%1)").arg(i);
            m_ranges[i] = window->findChild<QPushButton*>(name);
            QObject::connect(m_ranges[i], &QPushButton::clicked, window, [this] { ++pressed; });
        }
        m_selectors = {window->findChild<QLabel*>(QStringLiteral("lblTOffice")),
            window->findChild<QLabel*>(QStringLiteral("lblHO"))};
        m_lists = {window->findChild<QComboBox*>(QStringLiteral("cboAdd")),
            window->findChild<QComboBox*>(QStringLiteral("cboRSph")),
            window->findChild<QComboBox*>(QStringLiteral("cboLSph"))};
        m_clear = window->findChild<QPushButton*>(QStringLiteral("cmdClear"));
        choose(1);
        type(0, QStringLiteral("1.00"));
    }

    // Presses range buttons until `count` more presses ran the window's
    // handler; with `mix`, lists are typed into and lens types clicked between.
    double run(int count, bool mix)
    {
        const auto start = std::chrono::steady_clock::now();
        const long long target = pressed + count;
        while (pressed < target) {
            switch (mix ? m_random.below(40) : 39) {
            case 0:
                choose(m_random.below(2));
                break;
            case 1:
            case 2:
            case 3:
                type(0, adds[m_random.below(adds.size())]);
                break;
            case 4:
            case 5:
                type(1 + m_random.below(2), spheres[m_random.below(spheres.size())]);
                break;
            case 6:
                QTest::mouseClick(m_clear, Qt::LeftButton);
                break;
            default:
                break;
            }
            // Mostly an enabled button, as a user presses; now and then any.
            QPushButton* button = m_ranges[m_random.below(m_ranges.size())];
            for (int tries = 0; tries < 8 && !button->isEnabled() && m_random.below(10) != 0; ++tries)
                button = m_ranges[m_random.below(m_ranges.size())];
            if (!button->isEnabled())
                ++disabled;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The same state for every measurement: a lens-type click refills the lists.
    void settle() { choose(1); }

    // One state for the presses alone: the second lens type, ADD 1.00 (three
    // ranges enabled, three not), spheres -2.00 and 0.00.
    void hold()
    {
        choose(1);
        type(0, QStringLiteral("1.00"));
        type(1, QStringLiteral("-2.00"));
    }

    long long pressed = 0;
    long long disabled = 0; // clicks on disabled buttons, which run nothing

private:
    void choose(std::size_t which)
    {
        QTest::mouseClick(m_selectors[which], Qt::LeftButton, {}, m_selectors[which]->rect().center());
    }

    void type(std::size_t list, const QString& text)
    {
        QLineEdit* edit = m_lists[list]->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    const std::vector<QString> adds = {QStringLiteral("0.50"), QStringLiteral("0.75"), QStringLiteral("1.00"),
        QStringLiteral("1.25"), QStringLiteral("1.50"), QStringLiteral("1.75"), QStringLiteral("2.00"),
        QStringLiteral("2.25"), QStringLiteral("2.50"), QStringLiteral("2.75"), QStringLiteral("3.00"),
        QStringLiteral("3.25"), QStringLiteral("3.50"), QStringLiteral("0.60"), QStringLiteral("abc"),
        QStringLiteral("1e999"), QString(300, u'9')};
    const std::vector<QString> spheres = {QStringLiteral("-10.00"), QStringLiteral("-2.00"),
        QStringLiteral("0.00"), QStringLiteral("1.25"), QStringLiteral("10.00"), QStringLiteral("-1.75"),
        QStringLiteral("+."), QStringLiteral("0.125"), QStringLiteral("-") + QString(300, u'9')};

    std::array<QPushButton*, range_count> m_ranges{};
    std::array<QLabel*, 2> m_selectors{};
    std::array<QComboBox*, 3> m_lists{};
    QPushButton* m_clear = nullptr;
    Lcg m_random;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    auto* window = new FrmMain;
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 2;
    }
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    const auto* image = window->findChild<Picture*>(QStringLiteral("Image1"));
    if (timer == nullptr || image == nullptr) {
        std::fprintf(stderr, "no Timer1 or Image1 in the window\n");
        return 2;
    }
    TickCounter counter(window, timer, image);
    Presser presser(window);

    // Warm-up: every picture shown and drawn, every kind of press made.
    run_ticks(timer, counter, 300);
    presser.run(5'000, true);
    presser.settle();

    std::printf("Advertisement rotation: %d ticks of Timer1 (interval 0 ms instead of %d)\n", tick_count,
        timings::ad_interval_ms);
    print_header();
    const Memory tick_base = memory();
    print_row("before", counter.ticks, tick_base, tick_base, 0);
    double tick_seconds = 0;
    Memory tick_end = tick_base;
    for (int part = 1; part <= checkpoints; ++part) {
        tick_seconds += run_ticks(timer, counter, tick_count / checkpoints);
        tick_end = memory();
        print_row(part == checkpoints ? "after" : "", counter.ticks, tick_end, tick_base, tick_seconds);
    }
    std::printf("  pictures shown out of turn: %d\n\n", counter.out_of_turn);

    const auto press_run = [&presser](bool mix) {
        presser.settle();
        const Memory base = memory();
        const long long pressed_before = presser.pressed;
        const long long disabled_before = presser.disabled;
        print_header();
        print_row("before", 0, base, base, 0);
        double seconds = 0;
        Memory end = base;
        for (int part = 1; part <= checkpoints; ++part) {
            if (!mix)
                presser.hold();
            seconds += presser.run(press_count / checkpoints, mix);
            presser.settle();
            end = memory();
            print_row(
                part == checkpoints ? "after" : "", presser.pressed - pressed_before, end, base, seconds);
        }
        std::printf("  clicks on disabled buttons besides (no handler ran): %lld\n\n",
            presser.disabled - disabled_before);
        return end.heap - base.heap;
    };
    std::printf("Range presses, a day's mix: %d mouse clicks on Command1(0..5) that ran the handler,\n"
                "ADD and sphere texts typed and lens types clicked between them\n",
        press_count);
    const long long mix_growth = press_run(true);
    std::printf("Range presses alone: %d mouse clicks on Command1(0..5) that ran the handler,\n"
                "the window held at the second lens type, ADD 1.00, spheres -2.00 and 0.00\n",
        press_count);
    const long long alone_growth = press_run(false);

    // The counter's connection goes with the window's timer; the counter itself lives on.
    delete window;
    const bool grew = tick_end.heap - tick_base.heap > tight_bound || alone_growth > tight_bound
        || mix_growth > mix_bound || counter.out_of_turn != 0;
    if (tick_base.heap <= 0) {
        // A sanitizer's allocator answers mallinfo2 with zeros: no heap figure to judge.
        std::printf("no heap figures (mallinfo2 unavailable or replaced); rotation %s\n",
            counter.out_of_turn == 0 ? "in turn" : "OUT OF TURN");
        return counter.out_of_turn == 0 ? 0 : 1;
    }
    std::printf("%s\n", grew ? "GROWTH or rotation fault: see above" : "no growth");
    return grew ? 1 : 0;
}
