// The scripting the kit's own tests rely on: what the fakes answer, in what order, and what
// they record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/services/FakeFacebookClient.h"
#include "platform/services/FakeGoogleSignInClient.h"
#include "platform/services/FakeStore.h"

namespace platform::services::testing {
namespace {

using State = PaymentTransactionState;
using FakeServicesTest = ServicesTest;

// Checks that FakeStore delivers enqueued transactions as one batch, leaves a payment without an
// outcome in Purchasing until the test moves it, and records payments, finishes, receipts and
// product requests.
TEST_F(FakeServicesTest, TheFakeStoreDeliversScriptedBatchesAndRecordsCalls) {
  auto store = std::make_shared<FakeStore>();
  auto observer = std::make_shared<RecordingObserver>();
  store->addTransactionObserver(observer);

  // Two purchases in one batch, as the store sends them after a restore or a slow network.
  const auto pair =
      store->enqueueTransactions({{"coins_100", State::Purchased}, {"gems_50", State::Purchased}});
  // With no outcome the payment stays in Purchasing until the test updates it.
  store->setPaymentOutcome(std::nullopt);
  store->addPayment(Payment("vip_month"));
  drain();
  // Batches arrive in call order: first the enqueued pair, then the new payment in Purchasing.
  EXPECT_EQ(observer->batches,
            (std::vector<Batch>{{{"coins_100", State::Purchased}, {"gems_50", State::Purchased}},
                                {{"vip_month", State::Purchasing}}}));

  // Without an outcome the payment waits for the test.
  const auto waiting = store->transactions().back();
  EXPECT_EQ(waiting->transactionState(), State::Purchasing);
  // Moving the state by hand sends the observers a new batch holding only that transaction.
  store->updateTransactions({waiting}, State::Deferred);
  // pair[1] is the gems_50 transaction, and it is the only one recorded as finished.
  store->finishTransaction(pair[1]);
  drain();
  EXPECT_EQ(observer->batches.back(), (Batch{{"vip_month", State::Deferred}}));
  EXPECT_EQ(store->addedPayments(), (std::vector<Payment>{Payment("vip_month")}));
  EXPECT_EQ(store->finishedTransactions(), (Store::TransactionList{pair[1]}));

  // The scripted receipt bytes are returned unchanged.
  store->setReceipt(Data{{'r', 'c'}});
  EXPECT_EQ(store->appStoreReceipt(), (Data{{'r', 'c'}}));
  // Only a started request is recorded, as the set of product ids it asked for.
  store->productsRequest({"coins_100"})->start();
  EXPECT_EQ(store->startedProductRequests(), (std::vector<std::set<std::string>>{{"coins_100"}}));
}

// Checks that a fake login makes its token current before the login callback runs but not before
// the queue runs, and that replies come in the order of the calls.
TEST_F(FakeServicesTest, AFakeFacebookLoginMakesItsTokenCurrentWhenItAnswers) {
  auto facebook = std::make_shared<FakeFacebookClient>();
  facebook->setLoginResult(FacebookLoginResult::succeeded("token-1"));
  facebook->setGraphResult(Value(Value::Dictionary{{"id", "42"}}));

  std::vector<std::string> events;
  facebook->logIn({"public_profile"}, [&](const FacebookLoginResult& result) {
    // Reading the current token inside the callback proves it was set before the callback was
    // called.
    events.push_back("login " + result.token().value_or("-") + " current " +
                     facebook->currentAccessToken().value_or("-"));
  });
  EXPECT_EQ(facebook->currentAccessToken(), std::nullopt);
  facebook->graphRequest(
      "me", {{"fields", "id"}}, [&](const Value& result, const std::optional<ServiceError>& error) {
        // textOrEmpty gives an empty string when the field is absent, so a missing id shows up as
        // "me " without a number.
        events.push_back("me " + result["id"].textOrEmpty() + (error ? " error" : ""));
      });
  drain();
  EXPECT_EQ(events, (std::vector<std::string>{"login token-1 current token-1", "me 42"}));
  // Records the permissions asked for in each login.
  EXPECT_EQ(facebook->logins(), (std::vector<std::vector<std::string>>{{"public_profile"}}));
  ASSERT_EQ(facebook->graphRequests().size(), 1u);
  EXPECT_EQ(facebook->graphRequests()[0].parameters.at("fields"), Value("id"));

  facebook->logOut();
  EXPECT_EQ(facebook->currentAccessToken(), std::nullopt);
}

// Serves as both the sign-in delegate and the presentation delegate, appending one event per
// callback in the order they arrive.
class PresentingDelegate : public GoogleSignInDelegate, public GoogleSignInPresentationDelegate {
 public:
  void didSignIn(GoogleSignInClient&, const std::shared_ptr<const GoogleUser>& user,
                 const std::optional<ServiceError>& error) override {
    // On failure the user is null, so the error is read instead.
    events.push_back(user ? "signed in " + user->userID() : "error " + error->message);
  }
  void present(GoogleSignInClient&, const std::shared_ptr<ui::ViewController>& vc) override {
    // Records whether a view controller was passed at all.
    events.push_back(vc ? "present" : "present nullptr");
  }
  void dismiss(GoogleSignInClient&, const std::shared_ptr<ui::ViewController>&) override {
    events.push_back("dismiss");
  }
  std::vector<std::string> events;
};

// Checks that, when a sign-in does not complete at once, the fake presents and waits for
// completeSignIn, then dismisses before it reports the user.
TEST_F(FakeServicesTest, AFakeGoogleSignInPresentsDismissesThenReports) {
  auto google = std::make_shared<FakeGoogleSignInClient>();
  auto delegate = std::make_shared<PresentingDelegate>();
  google->setDelegate(delegate);
  google->setPresentationDelegate(delegate);
  google->setSignInUser(
      std::make_shared<GoogleUser>("g-1", "Lan", "lan@example.com", "https://pics.example/p/abc"));
  // With this false, signIn stops after presenting until completeSignIn is called.
  google->setCompletesSignInAtOnce(false);

  google->signIn();
  drain();
  // The fake presents with no view controller.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"present nullptr"}));
  google->completeSignIn();
  drain();
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"present nullptr", "dismiss", "signed in g-1"}));
  ASSERT_NE(google->currentUser(), nullptr);
  // The size is added as a query: ".../p/abc" with 200 becomes ".../p/abc?size=200".
  EXPECT_EQ(google->currentUser()->imageURL(200), URL{"https://pics.example/p/abc?size=200"});
  // A user with an empty picture address has no image URL at all.
  EXPECT_EQ(GoogleUser("g-2", "An", "").imageURL(200), std::nullopt);

  // Disconnecting clears the current user once the queue runs.
  google->disconnect();
  drain();
  EXPECT_EQ(google->currentUser(), nullptr);
}

}  // namespace
}  // namespace platform::services::testing
