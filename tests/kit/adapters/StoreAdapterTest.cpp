/*
 * Tests the in-app purchase adapter against a fake store. Each test installs a FakeStore that
 * sells three products and holds a receipt, and registers it with the platform services. It then
 * builds the adapter with a callback that records every (status, data) report and whether that
 * report came from a main-queue task. Store updates reach the adapter only when drain() runs the
 * main queue, so the tests expect no reports before draining and expect every report to be flagged
 * as main-queue after it. The helpers read back which product ids the store still holds queued and
 * which it has finished. This lets each test tell apart what the adapter closed at once from what
 * it left for the server. The table-driven tests call SetUp and TearDown themselves for each case,
 * so every case starts with a new store and a new adapter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Utility/IAPUtility.h"
#include "kit/adapters/AdapterFixture.h"
#include "platform/foundation/Crypto.h"
#include "platform/services/FakeStore.h"
#include "platform/services/Services.h"

namespace orvek::testing {
namespace {

using platform::services::FakeStore;
using platform::services::PaymentTransactionState;
using platform::services::Product;
using State = PaymentTransactionState;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One callback invocation. The defaulted equality lets gmock compare whole sequences of reports in
// order.
struct Report {
  std::int64_t status;
  std::optional<std::string> data;
  bool operator==(const Report&) const = default;
};

// gtest uses this to print a Report in failure messages. A missing payload prints as "<nothing>",
// so it can be told apart from a payload that is present.
void PrintTo(const Report& report, std::ostream* out) {
  *out << "(" << report.status << ", " << report.data.value_or("<nothing>") << ")";
}

// The receipt bytes hold "+" and "/" once Base64-encoded, like real receipts do.
const std::vector<std::uint8_t> kReceipt = {0xfb, 0xff, 0xbf, 0x00, 0x01, 0x02, 0x03};
// Built once at static initialisation. A purchased report must carry exactly this Base64 text of
// the receipt that SetUp gives the fake store.
const std::string kReceiptBase64 = platform::Crypto::base64Encode(kReceipt);

class StoreAdapterTest : public AdapterTest {
 protected:
  // Clears what the previous case recorded and registers a fresh store with Services. attach()
  // runs last, after the store and its products and receipt are in place.
  void SetUp() override {
    AdapterTest::SetUp();
    reports.clear();
    fromMainQueue.clear();
    store = std::make_shared<FakeStore>();
    store->setProducts({Product("gold", "Gold", "$0.99"), Product("gems", "Gems", "$1.99"),
                        Product("vip", "VIP", "$4.99")});
    store->setReceipt(platform::Data{kReceipt});
    platform::services::Services::setStore(store);
    attach();
  }

  // What the overlay does when it is built: make the adapter and give it a callback that notes
  // every report, and whether it came from a main-queue task (a store delivery) rather than from
  // inside the kit's own call.
  void attach() {
    iap = IAPUtility::getInstance();
    // Besides recording, the callback asserts that it runs on the main thread. A delivery from any
    // other thread fails the test even when the reports themselves match.
    iap->setCallback([this](std::int64_t status, const std::optional<std::string>& data) {
      reports.push_back({status, data});
      fromMainQueue.push_back(onMainQueue());
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
    });
  }

  // The product request is answered only when drain() runs. After this call the adapter holds the
  // store's answer, so buys by name or by index can succeed.
  void loadProducts(std::vector<std::string> ids) {
    iap->setupWithListPackages(std::move(ids));
    drain();
  }

  // Product ids of the transactions still in the store's queue, in queue order. These are
  // purchases that nobody has finished.
  std::vector<std::string> queuedProducts() const {
    std::vector<std::string> ids;
    for (const auto& transaction : store->transactions()) {
      ids.push_back(transaction->payment().productIdentifier());
    }
    return ids;
  }

  // Product ids of the transactions that were finished, in the order the store recorded them.
  std::vector<std::string> finishedProducts() const {
    std::vector<std::string> ids;
    for (const auto& transaction : store->finishedTransactions()) {
      ids.push_back(transaction->payment().productIdentifier());
    }
    return ids;
  }

  std::shared_ptr<FakeStore> store;
  std::shared_ptr<IAPUtility> iap;
  std::vector<Report> reports;
  std::vector<bool> fromMainQueue;
};

// Only a purchase carries data, the receipt. Failures and deferrals report no payload.
const Report kFailed{IAPUtility::kStatusFailed, std::nullopt};
const Report kDeferred{IAPUtility::kStatusDeferred, std::nullopt};
const Report kPurchased{IAPUtility::kStatusPurchased, kReceiptBase64};

// One batch of store updates, the reports expected once it is delivered, and which products must
// end up finished or still queued afterwards.
struct WalkCase {
  const char* name;
  std::vector<std::pair<std::string, State>> batch;
  std::vector<Report> reports;
  std::vector<std::string> finished;
  std::vector<std::string> stillQueued;
};

// Delivering the batch gold Purchased, gems Failed, vip Deferred yields kFailed, kDeferred and
// then a single kPurchased. Only gems is finished; gold and vip stay queued. Restored is reported
// as a failure and finished, and Purchasing gives no report at all.
TEST_F(StoreAdapterTest, WalksEachBatchOfUpdates) {
  const std::vector<WalkCase> cases = {
      {"still purchasing", {{"gold", State::Purchasing}}, {}, {}, {"gold"}},
      {"purchased is kept for the server",
       {{"gold", State::Purchased}},
       {kPurchased},
       {},
       {"gold"}},
      {"failed", {{"gold", State::Failed}}, {kFailed}, {"gold"}, {}},
      {"restored", {{"gold", State::Restored}}, {kFailed}, {"gold"}, {}},
      {"deferred waits for approval", {{"gold", State::Deferred}}, {kDeferred}, {}, {"gold"}},
      {"one receipt for two purchases",
       {{"gold", State::Purchased}, {"gems", State::Purchased}},
       {kPurchased},
       {},
       {"gold", "gems"}},
      {"the receipt comes after the failures of its batch",
       {{"gold", State::Purchased}, {"gems", State::Failed}, {"vip", State::Deferred}},
       {kFailed, kDeferred, kPurchased},
       {"gems"},
       {"gold", "vip"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Running SetUp again gives the case a new store, adapter and empty records. The TearDown at
    // the end of the loop pairs with it.
    SetUp();
    store->enqueueTransactions(c.batch);
    EXPECT_THAT(reports, IsEmpty()) << "the store answered inside the caller's own call";
    drain();
    EXPECT_EQ(reports, c.reports);
    // Every report must come from a main-queue task, never from inside the kit's own call.
    EXPECT_THAT(fromMainQueue, Each(true));
    EXPECT_EQ(finishedProducts(), c.finished);
    EXPECT_EQ(queuedProducts(), c.stillQueued);
    TearDown();
  }
}

// Even with an empty receipt the status is still kStatusPurchased. The data is nullopt rather than
// an empty Base64 string.
TEST_F(StoreAdapterTest, PurchaseWithoutReceiptReportsSuccessWithoutData) {
  store->setReceipt({});
  store->enqueueTransaction("gold", State::Purchased);
  drain();
  EXPECT_THAT(reports, ElementsAre(Report{IAPUtility::kStatusPurchased, std::nullopt}));
}

TEST_F(StoreAdapterTest, BuyingTurnsIntoReceiptOnTheMainQueueAndWaitsForTheServer) {
  loadProducts({"gold", "gems"});
  // The payment reaches the store at once, inside this call, but no report arrives until the main
  // queue runs.
  iap->buyWithPackageName("gems");
  EXPECT_EQ(store->addedPayments().size(), 1u);
  EXPECT_EQ(store->addedPayments().front().productIdentifier(), "gems");
  EXPECT_THAT(reports, IsEmpty());

  drain();
  EXPECT_THAT(reports, ElementsAre(kPurchased));
  EXPECT_THAT(fromMainQueue, ElementsAre(true));
  EXPECT_THAT(queuedProducts(), ElementsAre("gems"));

  // Not credited yet: the next run of the game hears of it again, with a fresh receipt.
  store->relaunch();
  // A store relaunch, a registry reset and a new attach together stand in for a new run of the
  // game. The unfinished transaction is delivered again to the new adapter.
  SingleInstanceRegistry::resetAll();
  reports.clear();
  attach();
  drain();
  EXPECT_THAT(reports, ElementsAre(kPurchased));

  // The server credited it.
  iap->finishTransaction("gems");
  EXPECT_THAT(finishedProducts(), ElementsAre("gems"));
  EXPECT_THAT(queuedProducts(), IsEmpty());
}

TEST_F(StoreAdapterTest, BuyingWhatIsNotLoadedFailsAtOnceWithoutAskingTheStore) {
  // Before any products answer.
  iap->buyWithPackageName("gold");
  // Index 0 fails as well, because no product list has been loaded yet.
  iap->buyWithPackageIndex(0);
  EXPECT_THAT(reports, ElementsAre(kFailed, kFailed));

  loadProducts({"gold", "gems"});
  reports.clear();
  // "vip" was not requested, "GOLD" differs from "gold" in case, and -1 and 2 fall outside the two
  // loaded products. Each of these reports kFailed at once.
  iap->buyWithPackageName("vip");  // sold by the store, but not asked for
  iap->buyWithPackageName("GOLD");
  iap->buyWithPackageIndex(-1);
  iap->buyWithPackageIndex(2);
  EXPECT_THAT(reports, ElementsAre(kFailed, kFailed, kFailed, kFailed));
  EXPECT_THAT(store->addedPayments(), IsEmpty());

  // The loaded list is {gold, gems}, so index 1 selects gems.
  iap->buyWithPackageIndex(1);
  ASSERT_EQ(store->addedPayments().size(), 1u);
  EXPECT_EQ(store->addedPayments().front().productIdentifier(), "gems");
}

TEST_F(StoreAdapterTest, EachProductsAnswerReplacesTheKeptProducts) {
  auto ids = [this] {
    std::vector<std::string> list;
    for (const Product& product : iap->listProducts()) {
      list.push_back(product.productIdentifier());
    }
    return list;
  };

  // A nullopt list starts no product request at all.
  iap->setupWithListPackages(std::nullopt);
  drain();
  EXPECT_THAT(store->startedProductRequests(), IsEmpty());

  // Asked as a set; kept in the store's order; what the store does not sell is left out.
  loadProducts({"vip", "gold", "vip", "unknown"});
  EXPECT_THAT(store->startedProductRequests(),
              ElementsAre(std::set<std::string>{"gold", "unknown", "vip"}));
  EXPECT_THAT(ids(), ElementsAre("gold", "vip"));

  loadProducts({"gems"});
  EXPECT_THAT(ids(), ElementsAre("gems"));

  // An empty list replaces the kept products with nothing.
  loadProducts({});
  EXPECT_THAT(ids(), IsEmpty());
}

struct FinishCase {
  const char* name;
  std::vector<std::pair<std::string, State>> queue;
  std::string productId;
  // Position in `queue` of the transaction that must be finished; -1 for none.
  int finishedIndex;
};

// Finishing picks the first Purchased transaction whose id matches exactly. It passes over
// Deferred and Purchasing ones, and finishes nothing when none match.
TEST_F(StoreAdapterTest, FinishesOnlyThePaidTransactionOfAProduct) {
  const std::vector<FinishCase> cases = {
      {"the first purchased of the product",
       {{"gold", State::Purchased}, {"gold", State::Purchased}},
       "gold",
       0},
      {"a deferred one of the same product is passed over",
       {{"gold", State::Deferred}, {"gold", State::Purchased}},
       "gold",
       1},
      {"one still purchasing is passed over",
       {{"gold", State::Purchasing}, {"gold", State::Purchased}},
       "gold",
       1},
      {"only a deferred one: nothing", {{"gold", State::Deferred}}, "gold", -1},
      {"another product: nothing", {{"gems", State::Purchased}}, "gold", -1},
      {"ids are exact", {{"gold", State::Purchased}}, "Gold", -1},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The returned handles let the expected transaction be compared by identity, which matters
    // when two queued transactions have the same product.
    const auto queued = store->enqueueTransactions(c.queue);
    drain();
    iap->finishTransaction(c.productId);
    if (c.finishedIndex < 0) {
      EXPECT_THAT(store->finishedTransactions(), IsEmpty());
    } else {
      // ElementsAre also requires that no other transaction was finished.
      EXPECT_THAT(store->finishedTransactions(),
                  ElementsAre(queued[static_cast<std::size_t>(c.finishedIndex)]));
    }
    TearDown();
  }
}

TEST_F(StoreAdapterTest, NoCallbackDropsResultsAndANewOneTakesOver) {
  // Without a callback the results are dropped. The failed transaction is still finished, and the
  // purchased one stays queued.
  iap->setCallback(nullptr);
  store->enqueueTransactions({{"gold", State::Failed}, {"gems", State::Purchased}});
  drain();
  EXPECT_THAT(finishedProducts(), ElementsAre("gold"));

  // A rebuilt overlay sets its own callback; the unfinished purchase reaches it after a relaunch.
  store->relaunch();
  SingleInstanceRegistry::resetAll();
  attach();
  drain();
  // Only the still-queued gems purchase reaches the new callback. The failed gold transaction was
  // already finished and is not delivered again.
  EXPECT_THAT(reports, ElementsAre(kPurchased));
}

}  // namespace
}  // namespace orvek::testing
