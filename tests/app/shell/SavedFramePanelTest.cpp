// The main window's saved frame at a start on a desktop whose panel keeps a strip of the screen to itself (the tray
// along the top edge): the window comes back in the free area, below the strip where its title bar can be reached,
// and shorter where the free height needs it.
#include "tests/app/shell/RunningOrvane.h"
#include "tests/app/shell/SavedFrameBytes.h"

#include <QMargins>
#include <ostream>

namespace {

struct PanelRow
{
    ORVANE_ROW_NAME(PanelRow)
    const char* name;
    QRect saved;
    // The frame reaches down to the free area's bottom.
    bool heightGivesWay;
};

std::string describe(const QRect& r)
{
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

class SavedFrameUnderAPanel : public RunningOrvane, public ::testing::WithParamInterface<PanelRow>
{
protected:
    bool trayKeepsItsStrip() const override { return true; }
    // Saved within a frame wider than any this desktop draws: the first placement, before the real frame is known,
    // lies inside the free area too, so one look at any moment after the window is up decides.
    QByteArray extraDefaults() const override
    {
        return R"(, "mainWindowPosition": {"$data": ")" +
               savedFrameBytes(GetParam().saved, {4, 40, 4, 8}, 1280).toBase64() + R"("})";
    }

    // The numbers of a CARDINAL property, as xprop reads it.
    QList<int> cardinals(const QStringList& arguments) const
    {
        QList<int> numbers;
        const auto out = server.run(QStringLiteral("xprop"), arguments);
        if (out && out->contains(u'='))
            for (const QString& number : out->section(u'=', 1).split(u','))
                numbers.append(number.trimmed().toInt());
        return numbers;
    }
    // Where the window is on screen, and the frame the window manager put around it; none until it is framed.
    struct Place
    {
        QRect window;
        QRect frame;
    };
    std::optional<Place> place(const QString& window) const
    {
        const QList<int> extents = cardinals({QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto info = server.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        if (extents.size() != 4 || !info)
            return std::nullopt;
        const auto field = [&](const QString& name) {
            const qsizetype at = info->indexOf(name + u':');
            return at < 0 ? 0 : info->mid(at + name.size() + 1).section(u'\n', 0, 0).trimmed().toInt();
        };
        const QRect inner(field(QStringLiteral("Absolute upper-left X")),
                          field(QStringLiteral("Absolute upper-left Y")), field(QStringLiteral("Width")),
                          field(QStringLiteral("Height")));
        return Place{inner, inner.marginsAdded({extents[0], extents[2], extents[1], extents[3]})};
    }
};

TEST_P(SavedFrameUnderAPanel, ComesBackInTheFreeArea)
{
    const PanelRow& row = GetParam();
    startOrvane();
    QString window;
    std::optional<Place> shown;
    ASSERT_TRUE(waitFor([&] {
        window =
            windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Orvane - ")}).value(0);
        return !window.isEmpty() && place(window);
    })) << appLog().toStdString();
    ASSERT_TRUE(server.windowManagerCaughtUp());
    const QList<int> area = cardinals({QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    ASSERT_GE(area.size(), 4);
    const QRect free(area[0], area[1], area[2], area[3]);
    ASSERT_GT(free.top(), 0) << "the panel keeps no strip";
    ASSERT_TRUE((shown = place(window)));
    ASSERT_TRUE(free.contains(shown->frame)) << describe(shown->frame) << " outside " << describe(free);
    // Once placed with the frame it got: moved and shrunk no further than the free area needs.
    EXPECT_TRUE(waitFor([&] {
        shown = place(window);
        return shown && shown->frame.top() == free.top() && shown->window.left() == row.saved.left() &&
               (row.heightGivesWay ? shown->frame.bottom() == free.bottom()
                                   : shown->window.height() == row.saved.height());
    })) << describe(shown ? shown->frame : QRect());
}

INSTANTIATE_TEST_SUITE_P(Shell, SavedFrameUnderAPanel,
                         ::testing::Values(PanelRow{"SavedWhereThePanelIs", {300, 10, 640, 560}, false},
                                           PanelRow{"TallerThanTheFreeArea", {300, 30, 640, 790}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
