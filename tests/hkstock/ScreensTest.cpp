// Pictures of the securities view with its function tree and of its
// currency page, for a person to look at. Run by the "screens" label, which
// names the folder in ORVEL_SCREENS_DIR; skipped otherwise.

#include "tests/hkstock/HkViewFixture.h"

#include "platform/qt/TestHooks.h"
#include "trade/hkstock/JyStockQueryCashWnd.h"

#include <QImage>

#include <cstdlib>
#include <set>

using namespace sablon;

namespace {

// A grab that is not one flat colour.
bool ShowsSomething(const std::string& path)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return false;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 2;
}

} // namespace

TEST_F(HkViewFixture, Screens)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVEL_SCREENS_DIR names no folder";
    MakeView(credit);
    CTreeCtrl& tree = view->GetTree();
    tree.Expand(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageEipo), TVE_EXPAND);
    RunUntil([] { return false; }, 200);
    const std::string treePicture = std::string(folder) + "/hkstock_view.png";
    ASSERT_TRUE(CTestHooks::Grab(view, treePicture));
    EXPECT_TRUE(ShowsSomething(treePicture));

    tree.SelectItem(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageCurrency));
    auto* page = dynamic_cast<CJyStockQueryCashWnd*>(view->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunUntil([&] { return page->StatusText() != CJyStockListPage::kQuerying; }));
    RunUntil([] { return false; }, 200);
    const std::string pagePicture = std::string(folder) + "/hkstock_currency.png";
    ASSERT_TRUE(CTestHooks::Grab(view, pagePicture));
    EXPECT_TRUE(ShowsSomething(pagePicture));
}
