// The two build descriptions side by side: every row the CFD build needs is
// there, in the CFD build's own numbers and names, and differs from the
// futures build where the two builds differ.

#include "trade/futures/Flavour.h"
#include "trade/futures/OrderTicketTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace futures;

namespace {

// Every dialog template and control id a flavour names, with where it sits.
std::vector<std::pair<std::string, unsigned>> Numbers(const TFlavour& f)
{
    // The labels serve only as trace text, so a failing check can say which row holds the bad
    // number. These rows are the single ids; the arrays and the ticket pairs are appended below.
    // An id added to the description is checked by the range loops only once it is listed in this
    // function.
    std::vector<std::pair<std::string, unsigned>> n = {
        {"parameters dialog", f.paramDialog.dialog}, {"view", f.view.dialog},
        {"list pages", f.view.listPage},           {"query page", f.view.queryPage},
        {"password page", f.view.password.dialog}, {"log page", f.view.log.dialog},
        {"log list", f.view.log.list},             {"ticket container", f.orderTickets.container},
        {"quick ticket", f.orderTickets.quick},    {"click-trade ticket", f.orderTickets.click},
        {"standard ticket", f.orderTickets.standard}, {"query tabs", f.query.tab},
        {"query export", f.query.exportButton},    {"funds window", f.query.money},
        {"statement window", f.query.bill},        {"query date", f.query.dateEdit},
        {"query hint", f.query.hint},              {"query text", f.query.text},
        {"query button", f.query.query},           {"print button", f.query.print},
        {"daily statement", f.query.daily},        {"monthly statement", f.query.monthly},
    };
    // All eTabCount entries are taken, whatever shownTabs says: the CFD build shows one tab, yet
    // the templates of its other tabs must still carry numbers from its own range.
    for (int i = 0; i < TFlavour::eTabCount; ++i)
        n.push_back({"parameter tab " + std::to_string(i), f.paramDialog.tabs[i]});
    for (int i = 0; i < 4; ++i)
        n.push_back({"transfer form " + std::to_string(i), f.view.transfer[i]});
    // The nine password controls share one label, so a failure among them is told apart by the id
    // value it prints.
    const TFlavour::TPasswordPage& p = f.view.password;
    for (unsigned id : {p.group, p.oldEdit, p.newEdit, p.confirmEdit, p.oldPad, p.newPad, p.confirmPad, p.ok, p.clear})
        n.push_back({"password control", id});
    const TFlavour::TListWindows& l = f.lists;
    n.push_back({"toggle bar", l.lineBar});
    n.push_back({"positions window", l.positions});
    n.push_back({"orders window", l.orders});
    n.push_back({"deals window", l.deals});
    for (unsigned id : l.positionIds)
        n.push_back({"positions control", id});
    for (unsigned id : l.orderIds)
        n.push_back({"orders control", id});
    for (unsigned id : l.dealIds)
        n.push_back({"deals control", id});
    // Each pair gives the futures number as the label and the build's own number as the value, so
    // a bad mapping is reported under the futures control it stands for.
    for (int i = 0; i < f.orderTickets.controlIdCount; ++i)
        n.push_back({"ticket control " + std::to_string(f.orderTickets.controlIds[i].futures),
                     f.orderTickets.controlIds[i].own});
    return n;
}

} // namespace

TEST(FlavourTest, CfdDescriptionIsCompleteInItsOwnNumbersAndNames)
{
    const TFlavour& cfd = TFlavour::Cfd();
    EXPECT_EQ(cfd.build, TFlavour::eCfd);
    EXPECT_STREQ(cfd.moduleName, "Corvex");
    EXPECT_EQ(cfd.ModuleFile(), "Corvex.dll");
    EXPECT_STREQ(cfd.viewName, "CFD交易");
    EXPECT_EQ(cfd.accountType, 4);
    // Every number is the CFD build's (the 5000 series), none left at 0.
    for (const auto& [what, id] : Numbers(cfd)) {
        // The trace lasts for one pass of the loop, and the EXPECT checks don't stop the test, so
        // a single run reports every row out of range.
        SCOPED_TRACE(what);
        EXPECT_GE(id, 5000u);
        // The upper bound is exclusive: 5299 passes and 5300 fails.
        EXPECT_LT(id, 5300u);
    }
    // The two ranges don't overlap, so a number copied from one description into the other fails
    // in one of the loops: 5021 in the futures build is below 12000, and 12000 in the CFD build is
    // not below 5300.
    for (const auto& [what, id] : Numbers(TFlavour::Futures())) {
        SCOPED_TRACE(what);
        EXPECT_GE(id, 12000u);
    }
    // Every class name is a CFD one.
    std::vector<const char*> classes;
    for (const char* name : cfd.paramDialog.classes)
        classes.push_back(name);
    for (const char* name : cfd.orderTickets.classes)
        classes.push_back(name);
    for (const char* name : classes) {
        // This has to be an ASSERT, since the next line builds a std::string from the pointer,
        // which is undefined for null. A null name ends the test here, and the ticket mapping
        // below is then not checked.
        ASSERT_NE(name, nullptr);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: a name with the prefix further in gives npos and fails.
        EXPECT_EQ(std::string(name).rfind("CJyCFD", 0), 0u) << name;
    }
    // The ticket controls map one to one, both ways.
    std::set<unsigned> own, futuresIds;
    for (int i = 0; i < cfd.orderTickets.controlIdCount; ++i) {
        // The second member of the insert result is false for a number already in the set, so two
        // controls sharing one own id fail at the later of them.
        EXPECT_TRUE(own.insert(cfd.orderTickets.controlIds[i].own).second);
        futuresIds.insert(cfd.orderTickets.controlIds[i].futures);
        // A round trip: the futures number goes through Id to the build's own number, and
        // FuturesId must bring back the number it started from.
        EXPECT_EQ(COrderTicketTemplates::FuturesId(cfd, COrderTicketTemplates::Id(cfd, cfd.orderTickets.controlIds[i].futures)),
                  cfd.orderTickets.controlIds[i].futures);
    }
    // One fixed value is needed beside the round trip, which would also pass if both functions
    // returned their argument unchanged.
    EXPECT_EQ(COrderTicketTemplates::Id(cfd, IDC_TICKET_PICKER), 5021u);
}

TEST(FlavourTest, TheBuildsDifferWhereTheCfdBuildDiffers)
{
    const TFlavour& futures = TFlavour::Futures();
    const TFlavour& cfd = TFlavour::Cfd();
    // Each row is phrased so that it holds in the futures build and not in the CFD build, which
    // lets one loop check them all.
    struct Row {
        const char* what;
        bool futuresValue;
        bool cfdValue;
    };
    // Where the CFD build is the one with the flag set, both sides are negated: quickContractList
    // is false for futures and true for CFD, so the row reads true, false. The orderSystemNo names
    // are wrapped in std::string because comparing the bare pointers would compare addresses, not
    // text.
    const Row rows[] = {
        {"conditional orders", futures.conditionOrders, cfd.conditionOrders},
        {"stop-loss orders", futures.stopLossOrders, cfd.stopLossOrders},
        {"futures entrust body", futures.entrustBody == TFlavour::eEntrustFutures,
         cfd.entrustBody == TFlavour::eEntrustFutures},
        {"settlement code texts", futures.settlementCodeTexts, cfd.settlementCodeTexts},
        {"orders' SystemNo", std::string(futures.cache.orderSystemNo) == "SystemNo",
         std::string(cfd.cache.orderSystemNo) == "SystemNo"},
        {"deals' SystemNo and AddOne", futures.cache.matchSystemNo, cfd.cache.matchSystemNo},
        {"positions' amount", futures.cache.holdAmount, cfd.cache.holdAmount},
        {"pushes name the commodity", futures.cache.pushCodeWithCommodity, cfd.cache.pushCodeWithCommodity},
        {"view takes the parent's commands", futures.view.parentCommands, cfd.view.parentCommands},
        {"view takes the pages' commands", futures.view.pageCommands, cfd.view.pageCommands},
        {"standard ticket served", futures.orderTickets.standardServed, cfd.orderTickets.standardServed},
        {"deviation in ticks", futures.orderTickets.deviationInTicks, cfd.orderTickets.deviationInTicks},
        {"条件 opens the editor", futures.orderTickets.conditionButton, cfd.orderTickets.conditionButton},
        {"futures picker in the quick ticket", !futures.orderTickets.quickContractList,
         !cfd.orderTickets.quickContractList},
        {"positions show the whole profit", !futures.lists.unitSpread, !cfd.lists.unitSpread},
        {"orders show system numbers", !futures.lists.orderNumbers, !cfd.lists.orderNumbers},
        {"deals carry the next-day mark", futures.lists.dealNextDay, cfd.lists.dealNextDay},
    };
    for (const Row& row : rows) {
        // The expression printed on failure is the same for every row, so the streamed text is
        // what names the setting.
        EXPECT_TRUE(row.futuresValue) << row.what;
        EXPECT_FALSE(row.cfdValue) << row.what;
    }
    // A priced order is "2" in the futures build and "1" in the CFD build.
    EXPECT_STREQ(futures.limitOrderType, "2");
    // Both builds use the same two codes the other way round, so a code taken from the wrong
    // description would turn a priced order into a market order.
    EXPECT_STREQ(futures.marketOrderType, "1");
    EXPECT_STREQ(cfd.limitOrderType, "1");
    EXPECT_STREQ(cfd.marketOrderType, "2");
    // The table above shows only that this name isn't "SystemNo"; the exact text is pinned here.
    EXPECT_STREQ(cfd.cache.orderSystemNo, "OrderNo");
    EXPECT_EQ(cfd.cache.holdExtraDecimals, 0);
    EXPECT_EQ(futures.cache.holdExtraDecimals, 2);
    EXPECT_EQ(cfd.paramDialog.shownTabs, 1);
    // The cast turns the enumerator into an int, the type shownTabs is compared as.
    EXPECT_EQ(futures.paramDialog.shownTabs, int(TFlavour::eTabCount));
}
