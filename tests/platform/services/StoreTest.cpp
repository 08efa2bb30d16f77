// What every store does, whichever is behind Services::store(): the sandbox of a device without
// a store, and the fake of the tests. Each runs through a small harness that can sell products,
// script how a payment ends and start the app again.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/services/FakeStore.h"
#include "platform/services/SandboxStore.h"

namespace platform::services::testing {
namespace {

using State = PaymentTransactionState;

// The three products both harnesses load. Tests index into it (kCatalogue[1] is gems_50), and the
// products-request test expects answers in this order.
const std::vector<Product> kCatalogue{
    Product("coins_100", "100 coins", "$0.99"),
    Product("gems_50", "50 gems", "$1.99"),
    Product("vip_month", "VIP for a month", "$4.99"),
};

// Wraps a FakeStore so that the typed tests can drive it like the sandbox. Outcomes and relaunches
// go straight to the one fake object, which lives as long as the harness.
class FakeHarness {
 public:
  FakeHarness() { fake_->setProducts(kCatalogue); }
  Store& store() { return *fake_; }
  std::shared_ptr<Store> shared() { return fake_; }
  void setOutcome(const std::string& productIdentifier, State state) {
    fake_->setPaymentOutcome(productIdentifier, state);
  }
  void relaunch() { fake_->relaunch(); }

 private:
  // Built where it is declared, so the constructor body can load the catalogue into it.
  std::shared_ptr<FakeStore> fake_ = std::make_shared<FakeStore>();
};

// A relaunch is a new SandboxStore reading the files the old one left behind.
class SandboxHarness {
 public:
  // Opens the first launch, with no outcomes scripted yet.
  SandboxHarness() { open(); }
  Store& store() { return *sandbox_; }
  std::shared_ptr<Store> shared() { return sandbox_; }
  // The outcome is kept as well as applied, because open() builds a new store on each relaunch and
  // replays the list in the order it was set.
  void setOutcome(const std::string& productIdentifier, State state) {
    outcomes_.emplace_back(productIdentifier, state);
    sandbox_->setPaymentOutcome(productIdentifier, state);
  }
  // The harness drops its reference to the old store before opening the new one on the same
  // folder, so it never holds two stores over those files.
  void relaunch() {
    sandbox_.reset();
    open();
  }

 private:
  // Builds a store over the folder, loads the catalogue, and replays every scripted outcome. A
  // relaunched store therefore ends payments the same way the first one did.
  void open() {
    sandbox_ = std::make_shared<SandboxStore>(folder_.path());
    sandbox_->setProducts(kCatalogue);
    for (const auto& [productIdentifier, state] : outcomes_) {
      sandbox_->setPaymentOutcome(productIdentifier, state);
    }
  }

  // Members are destroyed in reverse order, so sandbox_ goes before folder_, and the store is
  // released before the folder it writes to.
  TempFolder folder_;
  std::vector<std::pair<std::string, State>> outcomes_;
  std::shared_ptr<SandboxStore> sandbox_;
};

// Fixture for the typed tests: one harness per test, plus helpers that read the harness's current
// store.
template <class Harness>
class StoreTest : public ServicesTest {
 protected:
  // Registers a new recording observer with the store the harness holds now. After a relaunch it
  // must be called again to reach the new launch.
  std::shared_ptr<RecordingObserver> observe() {
    auto observer = std::make_shared<RecordingObserver>();
    harness.store().addTransactionObserver(observer);
    return observer;
  }
  // The product identifiers of the store's queue, in the store's own order, for comparing whole
  // queues at once.
  std::vector<std::string> productsInQueue() {
    std::vector<std::string> products;
    for (const auto& transaction : harness.store().transactions()) {
      products.push_back(transaction->payment().productIdentifier());
    }
    return products;
  }

  Harness harness;
};

using Harnesses = ::testing::Types<FakeHarness, SandboxHarness>;
// Every test below runs twice, once with FakeHarness and once with SandboxHarness.
TYPED_TEST_SUITE(StoreTest, Harnesses);

// Each outcome gets a fresh local harness, not this->harness, so each pass starts from an empty
// queue. The outcome is scripted before the observer is added.
TYPED_TEST(StoreTest, APaymentIsAnnouncedAsPurchasingThenWithItsOutcome) {
  for (const State outcome : {State::Purchased, State::Failed, State::Deferred}) {
    SCOPED_TRACE(std::string(toString(outcome)));
    TypeParam harness;
    harness.setOutcome("gems_50", outcome);
    auto observer = std::make_shared<RecordingObserver>();
    harness.store().addTransactionObserver(observer);

    // kCatalogue[1] is gems_50, the product whose outcome was scripted above.
    harness.store().addPayment(Payment::withProduct(kCatalogue[1]));
    EXPECT_TRUE(observer->batches.empty()) << "delivered inside addPayment";
    // The queue itself already holds the transaction, in Purchasing, before any delivery has
    // happened.
    ASSERT_EQ(harness.store().transactions().size(), 1u);
    EXPECT_EQ(harness.store().transactions()[0]->transactionState(), State::Purchasing);

    // drain() delivers two single-transaction batches: Purchasing first, then the scripted
    // outcome.
    drain();
    EXPECT_EQ(observer->batches,
              (std::vector<Batch>{{{"gems_50", State::Purchasing}}, {{"gems_50", outcome}}}));
    const auto transaction = harness.store().transactions().at(0);
    EXPECT_EQ(transaction->transactionState(), outcome);
    // Only Failed carries an error; Purchased and Deferred have none.
    EXPECT_EQ(transaction->error().has_value(), outcome == State::Failed);
    EXPECT_FALSE(transaction->transactionIdentifier().empty());
  }
}

// No outcome is scripted, so each of the three payments ends with the store's default outcome once
// drained.
TYPED_TEST(StoreTest, FinishingRemovesThatTransactionOnlyAndNeverOneStillPurchasing) {
  auto& store = this->harness.store();
  store.addPayment(Payment("coins_100"));
  store.addPayment(Payment("coins_100"));
  store.addPayment(Payment("gems_50"));

  // Not yet purchased: finishing it now would lose the purchase.
  store.finishTransaction(store.transactions()[0]);
  // The first transaction was still Purchasing, so finishing it was ignored and all three remain.
  EXPECT_EQ(store.transactions().size(), 3u);

  drain();
  // A copy of the queue, so queued[1] keeps naming the same transaction while finishing shrinks
  // the live queue.
  const auto queued = store.transactions();
  store.finishTransaction(queued[1]);
  // Finishing the same transaction a second time removes nothing more. The queue [coins_100,
  // coins_100, gems_50] becomes [coins_100, gems_50] and stays that way.
  store.finishTransaction(queued[1]);
  EXPECT_EQ(this->productsInQueue(), (std::vector<std::string>{"coins_100", "gems_50"}));
  // Compared as pointers: the surviving entry is the very transaction object, not an equal copy.
  EXPECT_EQ(store.transactions()[0], queued[0]);
}

// coins_100 is left to the default outcome, which the redelivery test below expects to be
// Purchased. gems_50 fails and vip_month is deferred.
TYPED_TEST(StoreTest, UnfinishedTransactionsComeBackToTheObserverOfTheNextLaunch) {
  this->harness.setOutcome("gems_50", State::Failed);
  this->harness.setOutcome("vip_month", State::Deferred);
  auto first = this->observe();
  // This reaction finishes the failed gems_50 during the first run, so only coins_100 and
  // vip_month stay unfinished.
  first->reaction = finishFailedAndRestored;
  for (const char* product : {"coins_100", "gems_50", "vip_month"}) {
    this->harness.store().addPayment(Payment(product));
  }
  drain();
  // The test relies on index 0 being coins_100's identifier and index 4 being vip_month's. That
  // holds when each payment's Purchasing and outcome batches arrive back to back, six in all.
  const std::vector<std::string> firstRun = first->identifiers;

  // The relaunch is drained before any observer exists, so the unfinished transactions must wait
  // for one rather than be lost.
  this->harness.relaunch();
  drain();
  EXPECT_EQ(this->productsInQueue(), (std::vector<std::string>{"coins_100", "vip_month"}));
  auto second = this->observe();
  // The redelivery is not made inside addTransactionObserver either. It waits for the next
  // drain().
  EXPECT_TRUE(second->batches.empty()) << "delivered inside addTransactionObserver";
  drain();
  ASSERT_EQ(
      second->batches,
      (std::vector<Batch>{{{"coins_100", State::Purchased}, {"vip_month", State::Deferred}}}));
  // The same purchases as before, not new ones.
  EXPECT_EQ(second->identifiers[0], firstRun[0]);
  EXPECT_EQ(second->identifiers[1], firstRun[4]);
  // Six batches, the same count as before the relaunch: the first launch's observer is not carried
  // into the new one.
  EXPECT_EQ(first->batches.size(), 6u) << "the old run's observer heard the new run";

  // Index 0 is the purchased coins_100. Once it is finished, the next launch redelivers only the
  // deferred vip_month.
  this->harness.store().finishTransaction(this->harness.store().transactions()[0]);
  this->harness.relaunch();
  auto third = this->observe();
  drain();
  EXPECT_EQ(third->batches, (std::vector<Batch>{{{"vip_month", State::Deferred}}}));
}

// Registration order matters here: observer is added before removed. That lets observer's reaction
// remove the other one before its turn in the same batch.
TYPED_TEST(StoreTest, ObserversHearFromTheMainQueueOnlyAndNeverFromInsideAnotherCall) {
  auto& store = this->harness.store();
  auto observer = this->observe();
  store.addTransactionObserver(observer);  // twice: still heard once
  auto removed = this->observe();
  auto dropped = this->observe();
  // The test drops its only reference to this observer. Delivery only has to go on without it.
  dropped.reset();

  // Buying again and finishing from inside the call must not call back into it; an observer
  // removed during a batch, before its turn, is not told.
  bool boughtAgain = false;
  // Runs inside every batch delivered to observer. Any calls it makes on the store must take
  // effect later, never re-enter the delivery in progress.
  observer->reaction = [&](Store& queue, const Store::TransactionList& updated) {
    queue.removeTransactionObserver(removed.get());
    for (const auto& transaction : updated) {
      if (transaction->transactionState() == State::Purchased) {
        queue.finishTransaction(transaction);
      }
    }
    // The guard limits this to one extra payment. Without it, each batch would add a payment whose
    // own batches would add more.
    if (!boughtAgain) {
      boughtAgain = true;
      queue.addPayment(Payment("gems_50"));
    }
  };
  store.addPayment(Payment("coins_100"));
  drain();

  // Four batches, each heard once despite the double registration. The gems_50 bought inside the
  // callback arrives only after coins_100's batches.
  EXPECT_EQ(observer->batches, (std::vector<Batch>{{{"coins_100", State::Purchasing}},
                                                   {{"coins_100", State::Purchased}},
                                                   {{"gems_50", State::Purchasing}},
                                                   {{"gems_50", State::Purchased}}}));
  EXPECT_TRUE(removed->batches.empty());
  // The reaction finished both purchases, so nothing is left queued.
  EXPECT_TRUE(store.transactions().empty());
}

// The payment's batches are never drained before the relaunch. The next launch delivers the
// transaction once, already in its outcome, with no Purchasing batch.
TYPED_TEST(StoreTest, ABatchNotDeliveredBeforeTheAppQuitsComesBackAsARedelivery) {
  auto first = this->observe();
  this->harness.store().addPayment(Payment("coins_100"));
  this->harness.relaunch();
  auto second = this->observe();
  drain();
  EXPECT_TRUE(first->batches.empty());
  EXPECT_EQ(second->batches, (std::vector<Batch>{{{"coins_100", State::Purchased}}}));
}

// Records each products response, and fails the test if one arrives outside drain(), that is,
// synchronously from start().
class RecordingDelegate : public ProductsRequestDelegate {
 public:
  void productsRequest(ProductsRequest&, const ProductsResponse& response) override {
    EXPECT_TRUE(draining());
    responses.push_back(response);
  }
  std::vector<ProductsResponse> responses;
};

// The request names products in the order vip_month, an unknown identifier, coins_100. The answer
// lists the known ones in catalogue order (coins_100 first) and puts the unknown one in the
// invalid set.
TYPED_TEST(StoreTest, AProductsRequestAnswersTheKnownProductsInTheStoresOrder) {
  auto delegate = std::make_shared<RecordingDelegate>();
  {
    // The caller lets go of the request at once; it still answers.
    auto request =
        this->harness.store().productsRequest({"vip_month", "no_such_product", "coins_100"});
    request->setDelegate(delegate);
    request->start();
  }
  // start() answers nothing by itself; the response comes only from drain().
  EXPECT_TRUE(delegate->responses.empty());
  drain();
  ASSERT_EQ(delegate->responses.size(), 1u);
  EXPECT_EQ(delegate->responses[0].products(),
            (std::vector<Product>{kCatalogue[0], kCatalogue[2]}));
  EXPECT_EQ(delegate->responses[0].invalidProductIdentifiers(),
            (std::set<std::string>{"no_such_product"}));

  // A cancelled request and one whose delegate is gone say nothing.
  auto cancelled = this->harness.store().productsRequest({"coins_100"});
  cancelled->setDelegate(delegate);
  cancelled->start();
  // Cancelling after start() but before drain() keeps this request from answering.
  cancelled->cancel();
  auto orphan = this->harness.store().productsRequest({"coins_100"});
  {
    auto gone = std::make_shared<RecordingDelegate>();
    // The only owner of this delegate goes out of scope before start().
    orphan->setDelegate(gone);
  }
  orphan->start();
  drain();
  // Still the single response from the first request: neither the cancelled request nor the orphan
  // added one.
  EXPECT_EQ(delegate->responses.size(), 1u);
}

}  // namespace
}  // namespace platform::services::testing
