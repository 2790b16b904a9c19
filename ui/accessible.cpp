// Accessible interfaces of selectors, lists, link panels, headings and pictures.
#include "ui/accessible.h"

#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace brolvent {

namespace {

// A radio button that a press chooses, as a click or its shortcut does.
class SelectorAccessible : public QAccessibleWidget {
public:
    explicit SelectorAccessible(Selector* selector)
        : QAccessibleWidget(selector, QAccessible::RadioButton) { }

    QString text(QAccessible::Text t) const override
    {
        // The accelerator is the selector's shortcut in the platform's native notation, the same
        // text that keyBindingsForAction gives for the press action.
        if (t == QAccessible::Accelerator)
            return shortcut_text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Set on the state the base class reports, so the radio button reads as checked exactly
        // when selector()->chosen() is true.
        state.checkable = true;
        state.checked = selector()->chosen();
        return state;
    }

    // Press is the only action offered: doAction ignores any other name, and the base class's
    // actions are not listed.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            selector()->activate();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {shortcut_text()};
        return {};
    }

private:
    // Valid only because make_interface builds this interface for objects whose class name is
    // Selector's.
    Selector* selector() const { return static_cast<Selector*>(widget()); }
    QString shortcut_text() const { return selector()->shortcut().toString(QKeySequence::NativeText); }
};

// A combo box named by its purpose, its text as its value; its children are the popup
// list and the edit field, where a screen reader reads and edits the text.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(List* list) : QAccessibleWidget(list, QAccessible::ComboBox) { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The popup view is child 0, and the line edit is child 1 only while the list is editable;
    // child and indexOfChild keep this same numbering.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        // Any other index gives no child, for example index 1 on a list that is not editable.
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Answers -1 for a null interface or for one that wraps any object other than the view or
        // the active line edit.
        if (child == nullptr)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = list()->isEditable();
        state.expandable = true;
        // Expanded follows the popup view's visibility, and collapsed is always its opposite, so
        // exactly one of them is set.
        state.expanded = list()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        // Show menu comes first, ahead of the base class's actions, which doAction passes on to
        // the base.
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Show menu toggles: a visible popup is hidden, a hidden one is shown.
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    List* list() const { return static_cast<List*>(widget()); }
};

// A link that a press follows, as Enter or Space on the focused panel does.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkPanel* panel) : QAccessibleWidget(panel, QAccessible::Link) { }

    QStringList actionNames() const override
    {
        // Press is listed ahead of the base class's actions; only press is handled here, and any
        // other action goes to the base.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<LinkPanel*>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Each kind answers at its own class only, so Qt's own factory still serves their bases.
QAccessibleInterface* make_interface(const QString& class_name, QObject* object)
{
    // A null return leaves the object to the other factories and Qt's default handling.
    if (class_name == QLatin1String(Selector::staticMetaObject.className()))
        return new SelectorAccessible(static_cast<Selector*>(object));
    if (class_name == QLatin1String(List::staticMetaObject.className()))
        return new ListAccessible(static_cast<List*>(object));
    if (class_name == QLatin1String(LinkPanel::staticMetaObject.className()))
        return new LinkAccessible(static_cast<LinkPanel*>(object));
    // Headings and pictures need only a role, so a plain QAccessibleWidget with the Heading or
    // Graphic role serves them.
    if (class_name == QLatin1String(Heading::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<Heading*>(object), QAccessible::Heading);
    if (class_name == QLatin1String(Picture::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<Picture*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void install_accessible_interfaces()
{
    // A function-local static's initializer runs once, even with concurrent callers, so the
    // factory is installed at most once however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(make_interface);
        return true;
    }();
    // The cast only marks the flag as used.
    static_cast<void>(installed);
}

} // namespace brolvent
