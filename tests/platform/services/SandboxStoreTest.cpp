/*
 * Tests SandboxStore, a store that keeps its transaction queue in a folder and writes a JSON
 * receipt listing paid purchases that are not yet finished. Each test opens a store over the
 * fixture's own folder and runs the main queue with drain(). It then drops the store and opens a
 * new one on the same folder to check what survives a restart. The tests also cover how unknown
 * products, failed, deferred and finished transactions, and an unreadable queue file are handled.
 */
#include "platform/services/SandboxStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ServicesTestSupport.h"
#include "platform/foundation/JSON.h"

namespace platform::services::testing {
namespace {

using State = PaymentTransactionState;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Gives every test a private store folder, separate from the data folder that ServicesTest sets
// up.
class SandboxStoreTest : public ServicesTest {
 protected:
  // Each call builds a new store over the same folder, so calling it after dropping the old store
  // stands for an app restart. The product list is not read from the folder, so it is set again on
  // each open.
  std::shared_ptr<SandboxStore> open() {
    auto store = std::make_shared<SandboxStore>(folder.path());
    store->setProducts(
        {Product("coins_100", "100 coins", "$0.99"), Product("gems_50", "50 gems", "$1.99")});
    return store;
  }

  // Turns the receipt bytes into a Value, giving nil when the receipt is empty or is not JSON, so
  // tests can index it without checking the parse first.
  Value receiptOf(const Store& store) {
    const Data receipt = store.appStoreReceipt();
    auto parsed = JSON::parse(std::string(receipt.bytes.begin(), receipt.bytes.end()));
    return parsed ? *parsed : Value();
  }

  TempFolder folder;
};

TEST_F(SandboxStoreTest, TheReceiptListsPaidUnfinishedPurchasesAcrossRestarts) {
  auto store = open();
  EXPECT_TRUE(store->appStoreReceipt().bytes.empty()) << "a receipt before any purchase";

  // coins_100 keeps the default outcome, gems_50 is forced to fail, and not_on_sale is missing
  // from the product list that open() sets.
  store->setPaymentOutcome("gems_50", State::Failed);
  store->addPayment(Payment("coins_100"));
  store->addPayment(Payment("gems_50"));
  store->addPayment(Payment("not_on_sale"));
  drain();
  const auto queued = store->transactions();
  ASSERT_EQ(queued.size(), 3u);
  // The unknown product fails with an error that names it, and it still takes a place in the
  // queue.
  EXPECT_EQ(queued[2]->transactionState(), State::Failed);
  ASSERT_TRUE(queued[2]->error().has_value());
  EXPECT_THAT(queued[2]->error()->message, HasSubstr("not_on_sale"));

  const Value receipt = receiptOf(*store);
  EXPECT_EQ(receipt["sandbox"], Value(true));
  ASSERT_NE(receipt["transactions"].list(), nullptr);
  // Only coins_100 is paid: both failed payments are left out, so the receipt lists one purchase.
  ASSERT_EQ(receipt["transactions"].list()->size(), 1u);
  const Value& purchase = receipt["transactions"].list()->at(0);
  EXPECT_EQ(purchase["id"], Value(queued[0]->transactionIdentifier()));
  EXPECT_EQ(purchase["productId"], Value("coins_100"));
  // The purchase date must be a UTC timestamp with whole seconds and a trailing Z.
  EXPECT_THAT(purchase["purchaseDate"].textOrEmpty(),
              MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"));

  store.reset();
  store = open();
  // The reopened store rebuilds the same receipt from the folder alone.
  EXPECT_EQ(receiptOf(*store), receipt);
  auto observer = std::make_shared<RecordingObserver>();
  store->addTransactionObserver(observer);
  drain();
  for (const auto& transaction : store->transactions()) {
    store->finishTransaction(transaction);
  }
  EXPECT_TRUE(store->transactions().empty());
  // Once every transaction is finished, the receipt keeps an empty list rather than dropping the
  // entry.
  EXPECT_EQ(receiptOf(*store)["transactions"], Value(Value::List{}));

  store.reset();
  // Finished transactions do not come back after another restart.
  EXPECT_TRUE(open()->transactions().empty());
}

TEST_F(SandboxStoreTest, APurchaseDecidedBeforeQuittingIsNotLost) {
  auto store = open();
  store->addPayment(Payment("coins_100"));
  // The app quits before the main queue ran: nobody heard of the purchase yet.
  store.reset();
  // Resetting the main queue throws away the pending delivery, so only what the store wrote to its
  // folder can bring the purchase back.
  RunLoop::main().reset();

  store = open();
  auto observer = std::make_shared<RecordingObserver>();
  store->addTransactionObserver(observer);
  drain();
  EXPECT_EQ(observer->batches, (std::vector<Batch>{{{"coins_100", State::Purchased}}}));
  EXPECT_FALSE(store->appStoreReceipt().bytes.empty());
}

TEST_F(SandboxStoreTest, ADeferredPurchaseCanBeApprovedLater) {
  auto store = open();
  store->setPaymentOutcome(State::Deferred);
  auto observer = std::make_shared<RecordingObserver>();
  store->addTransactionObserver(observer);
  store->addPayment(Payment("gems_50"));
  drain();
  // A deferred payment is not paid, so the receipt has no transactions entry at all.
  EXPECT_EQ(receiptOf(*store)["transactions"], Value());

  const std::string identifier = store->transactions()[0]->transactionIdentifier();
  // An unknown identifier is refused with false and changes nothing.
  EXPECT_FALSE(store->updateTransaction("no-such-transaction", State::Purchased));
  EXPECT_TRUE(store->updateTransaction(identifier, State::Purchased));
  drain();
  EXPECT_EQ(observer->batches.back(), (Batch{{"gems_50", State::Purchased}}));
  EXPECT_EQ(receiptOf(*store)["transactions"].list()->at(0)["id"], Value(identifier));
}

TEST_F(SandboxStoreTest, AnUnreadableQueueFileCountsAsEmptyAndIsReplaced) {
  std::filesystem::create_directories(folder.path());
  // Truncated JSON whose text must not appear in the log.
  const std::string garbage = "{\"transactions\": [secret-looking garbage";
  std::ofstream(folder.path() / "transactions.json") << garbage;

  auto store = open();
  EXPECT_TRUE(store->transactions().empty());
  ASSERT_FALSE(logLines.empty());
  EXPECT_THAT(logLines.back(), HasSubstr("transactions.json"));
  // The log line names the file but leaves out its contents.
  EXPECT_THAT(logLines.back(), Not(HasSubstr("garbage")));

  store->addPayment(Payment("coins_100"));
  store.reset();
  // The new payment replaces the bad file, and the next open reads it back.
  EXPECT_EQ(open()->transactions().size(), 1u);
}

}  // namespace
}  // namespace platform::services::testing
