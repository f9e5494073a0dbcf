/*
 * Connects PaperPage to Qt's accessibility framework. The factory makes a PaperPageAccessible for
 * each page and a plain note for each mark on it; the page's interface reads text, marks and
 * geometry straight from the widget and holds no copy. Requests that move the caret go through
 * setCaret, so they have the same effects as a key press.
 */
#include "paper_page_accessible.h"

#include "paper_page.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *paperPageFactory(const QString &className, QObject *object)
{
    // Qt asks with an object's class name and then those of its base classes. Null means "not
    // ours" and leaves the object to other factories.
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // The name is compared as text, so renaming the class without changing it here would silently
    // lose the interface.
    if (className == QLatin1String("PaperPage"))
        return new PaperPageAccessible(widget);
    if (className == QLatin1String("PaperPageMark"))
        return new QAccessibleWidget(widget, QAccessible::Note);
    return nullptr;
}

// The cast is unchecked and relies on the factory making this interface for a PaperPage only.
const PaperPage &pageOf(const QWidget *widget) { return *static_cast<const PaperPage *>(widget); }

} // namespace

void PaperPage::installAccessibility()
{
    // A static local is initialised once, so further pages do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(paperPageFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PaperPageAccessible::PaperPageAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Document)
{
}

void *PaperPageAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Without this answer Qt would not find the text interface, and a reader would meet a document
    // without a caret or letters.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString PaperPageAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return pageOf(widget()).text();
    if (kind == QAccessible::Description)
        return pageOf(widget()).marks;
    return QAccessibleWidget::text(kind);
}

QAccessible::State PaperPageAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void PaperPageAccessible::selection(int /*selectionIndex*/, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int PaperPageAccessible::cursorPosition() const { return pageOf(widget()).caret(); }

void PaperPageAccessible::setCursorPosition(int position)
{
    static_cast<PaperPage *>(widget())->setCaret(position);
}

QString PaperPageAccessible::text(int startOffset, int endOffset) const
{
    const QString &text = pageOf(widget()).text();
    // An end of -1 or past the text means its end. It is settled first because the start is then
    // clamped to it: in 10 letters, 4 and -1 give the last 6.
    if (endOffset < 0 || endOffset > text.size())
        endOffset = int(text.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return text.mid(startOffset, endOffset - startOffset);
}

int PaperPageAccessible::characterCount() const { return int(pageOf(widget()).text().size()); }

QRect PaperPageAccessible::characterRect(int offset) const
{
    const QRect rect = pageOf(widget()).characterRect(offset);
    // Readers work in screen coordinates. Only the corner needs mapping, as the size stays the
    // same.
    return QRect(widget()->mapToGlobal(rect.topLeft()), rect.size());
}

int PaperPageAccessible::offsetAtPoint(const QPoint &point) const
{
    return pageOf(widget()).offsetAt(widget()->mapFromGlobal(point));
}

void PaperPageAccessible::scrollToSubstring(int startIndex, int /*endIndex*/)
{
    // Moving the caret is what scrolls here: caretMoved asks the view to bring it into sight.
    static_cast<PaperPage *>(widget())->setCaret(startIndex);
}

QString PaperPageAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of the will's face from end to end, as far as a reader needs.
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return {};
}
