/*
 * Tests the player and config singletons and the SingleInstance mechanism behind them. Each test
 * starts and ends with SingleInstanceRegistry::resetAll, so getInstance hands out a fresh UserData
 * or SDKConfig. The logIn helper fills every UserData field as a login would, and expectLoggedOut
 * checks the state clearData must leave. The config test checks that a replaced menu list stays
 * whole for anyone holding the old pointer. The last test checks that construction happens once
 * across threads and again after a reset.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "GameModel.h"
#include "Utility/SingleInstance.h"

namespace orvek {
namespace {

class PlayerStateTest : public ::testing::Test {
 protected:
  void SetUp() override { SingleInstanceRegistry::resetAll(); }
  void TearDown() override { SingleInstanceRegistry::resetAll(); }

  // A player as a login reply leaves it, every field set.
  static void logIn(UserData& user) {
    user.setOpenAvatar("https://lh3.googleusercontent.com/a.png");
    user.setPassword("pw");
    user.setUserId("42");
    user.setUserName("player");
    user.setPhone("0900");
    user.setEmail("p@example.com");
    user.setAddress("Hà Nội");
    user.setBirthday("01/02/1990");
    user.setCMND("0123");
    user.setCMNDDate("03/04/2010");
    user.setCMNDLocation("HN");
    user.setResetUserName(true);
    user.setActiveEmail(true);
    user.setActivePhone(true);
    user.setIsLogin(true);
    user.setExtraCoin(250);
    user.setLoginType(UserData::kLoginTypeGoogle);
    user.setFacebookToken("fb-token");
    user.setFacebookPermission("email");
  }

  // Checks every login field except extraCoin and openAvatar, which callers check on their own
  // because clearData keeps them. The login type must fall back to kLoginTypeAccount.
  static void expectLoggedOut(const UserData& user) {
    EXPECT_FALSE(user.isLogin());
    EXPECT_EQ(user.loginType(), UserData::kLoginTypeAccount);
    for (const std::string* text :
         {&user.userId(), &user.password(), &user.userName(), &user.phone(), &user.email(),
          &user.address(), &user.birthday(), &user.CMND(), &user.CMNDDate(), &user.CMNDLocation(),
          &user.facebookToken(), &user.facebookPermission()}) {
      EXPECT_EQ(*text, "");
    }
    EXPECT_FALSE(user.resetUserName());
    EXPECT_FALSE(user.activeEmail());
    EXPECT_FALSE(user.activePhone());
  }
};

TEST_F(PlayerStateTest, FreshPlayerIsLoggedOutAndEmpty) {
  const auto user = UserData::getInstance();
  expectLoggedOut(*user);
  EXPECT_EQ(user->extraCoin(), 0);
  EXPECT_EQ(user->openAvatar(), "");
}

TEST_F(PlayerStateTest, ClearDataEndsTheLoginButKeepsCoinsAndAvatar) {
  const auto user = UserData::getInstance();
  logIn(*user);
  user->clearData();
  expectLoggedOut(*user);
  EXPECT_EQ(user->extraCoin(), 250);
  EXPECT_EQ(user->openAvatar(), "https://lh3.googleusercontent.com/a.png");

  // A second clear changes nothing more.
  user->clearData();
  expectLoggedOut(*user);
  EXPECT_EQ(user->extraCoin(), 250);
  EXPECT_EQ(user->openAvatar(), "https://lh3.googleusercontent.com/a.png");
}

TEST_F(PlayerStateTest, ConfigStartsEmptyAndEachMenuListReplacesTheLast) {
  const auto config = SDKConfig::getInstance();
  EXPECT_FALSE(config->isSetup());
  EXPECT_FALSE(config->isUsingFacebookSDK());
  EXPECT_FALSE(config->isHiddenTradeButton());
  EXPECT_EQ(config->GAId(), "");
  // Even before any reply arrives, arrMenu is a non-null empty list, so callers can iterate it
  // without a null check.
  ASSERT_NE(config->arrMenu(), nullptr);
  EXPECT_TRUE(config->arrMenu()->empty());

  auto firstReply = std::make_shared<SDKConfig::MenuList>(2);
  (*firstReply)[0].setModelName("Nạp");
  (*firstReply)[0].setModelType("PAY");
  (*firstReply)[1].setModelType("ACCOUNT");
  config->setArrMenu(firstReply);
  // This copy must still show the first list's two entries after the second setArrMenu. Replacing
  // swaps the pointer and never edits the old list in place.
  const auto heldByAScreen = config->arrMenu();

  auto secondReply = std::make_shared<SDKConfig::MenuList>(1);
  (*secondReply)[0].setModelType("MSG");
  config->setArrMenu(secondReply);

  ASSERT_EQ(heldByAScreen->size(), 2u);
  EXPECT_EQ((*heldByAScreen)[0].modelName(), "Nạp");
  EXPECT_EQ((*heldByAScreen)[1].modelType(), "ACCOUNT");
  ASSERT_EQ(config->arrMenu()->size(), 1u);
  EXPECT_EQ((*config->arrMenu())[0].modelType(), "MSG");

  // Setting null gives back an empty list, not a null pointer.
  config->setArrMenu(nullptr);
  ASSERT_NE(config->arrMenu(), nullptr);
  EXPECT_TRUE(config->arrMenu()->empty());
}

TEST_F(PlayerStateTest, GameModelDictionaryHasEveryKeyOrIsNothing) {
  // A null model converts to a nil Value rather than an empty dictionary. A real model always
  // gives all three keys, and an empty payment becomes "".
  EXPECT_TRUE(GameModel::convertToDictionary(nullptr).isNil());

  const auto full = GameModel::createModelWithCharId("char-1", "srv-2", "pay-3");
  EXPECT_EQ(GameModel::convertToDictionary(full),
            platform::Value(platform::Dictionary{
                {"character", "char-1"}, {"payment", "pay-3"}, {"server", "srv-2"}}));

  const auto noPayment = GameModel::createModelWithCharId("char-1", "srv-2", "");
  EXPECT_EQ(GameModel::convertToDictionary(noPayment),
            platform::Value(platform::Dictionary{
                {"character", "char-1"}, {"payment", ""}, {"server", "srv-2"}}));
}

// Counts constructions, so the thread test can tell whether SingleInstance built more than one
// object.
struct Counted {
  static inline std::atomic<int> made{0};
  Counted() { ++made; }
};

TEST_F(PlayerStateTest, SingleInstanceIsMadeOnceAcrossThreadsAndResetGivesAFreshOne) {
  Counted::made = 0;
  std::vector<std::shared_ptr<Counted>> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) {
    // Eight threads race on the first get. Each writes only its own slot, so the vector needs no
    // lock.
    threads.emplace_back([&slot] { slot = SingleInstance<Counted>::get(); });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(Counted::made, 1);
  for (const auto& instance : seen) {
    EXPECT_EQ(instance, seen.front());
  }

  // After a reset the next caller gets a new instance; one held from before stays usable.
  SingleInstanceRegistry::resetAll();
  EXPECT_FALSE(SingleInstance<Counted>::exists());
  const auto fresh = SingleInstance<Counted>::get();
  EXPECT_NE(fresh, seen.front());
  EXPECT_EQ(Counted::made, 2);

  // Repeated getInstance calls return the same pointer.
  EXPECT_EQ(UserData::getInstance(), UserData::getInstance());
}

}  // namespace
}  // namespace orvek
