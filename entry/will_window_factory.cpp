#include "will_window_factory.h"

#include "will_particulars.h"

#include <QWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
// will type                   window name
constexpr std::array<std::pair<WillType, QStringView>, 8> windowNames{{
    {WillType::HusbandSimple,   u"Will5"},
    {WillType::WifeSimple,      u"Will6"},
    {WillType::HusbandChildren, u"Main"},
    {WillType::WifeChildren,    u"Will2"},
    {WillType::HusbandSiblings, u"will3"},
    {WillType::WifeSiblings,    u"will4"},
    {WillType::SingleParents,   u"will7"},
    {WillType::SingleSiblings,  u"will8"},
}};
// clang-format on

} // namespace

WillWindows::Factory willWindowFactory(DesktopServices /*desktop*/, WillParticulars & /*particulars*/)
{
    // The data-entry windows are still to come; until then each will type shows
    // an empty window of its own name.
    return [](WillType type) {
        auto *window = new QWidget(nullptr, Qt::Tool);
        for (const auto &[t, name] : windowNames) {
            if (t == type)
                window->setObjectName(name.toString());
        }
        window->setWindowTitle(u"Quillmere 96"_s);
        window->setFixedSize(487, 391);
        return window;
    };
}
