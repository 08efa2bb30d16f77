/*
 * Exercises the kit's data models built from server replies: the IAP package catalogue singleton,
 * and the trade-record, notification and account models made from dictionaries. The fixture resets
 * every registered singleton before and after each test, so the catalogue always starts empty.
 * Packages are kept in insertion order and looked up by payment type and by a position counted
 * only among packages of that type. The dictionary models turn null, missing or mistyped values
 * into empty text or zero rather than failing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "AccountModel.h"
#include "Data/IAPData.h"
#include "NotificationModel.h"
#include "TransitionModel.h"
#include "Utility/SingleInstance.h"

namespace orvek {
namespace {

using platform::Dictionary;
using platform::Null;
using platform::Value;

// Sets only the type, id and price of a package; price defaults to empty text.
PaymentPackageData package(std::int64_t type, std::string id, std::string price = "") {
  PaymentPackageData p;
  p.setPaymentType(type);
  p.setPackageID(std::move(id));
  p.setPrice(std::move(price));
  return p;
}

class CatalogueTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps the catalogue singleton from carrying packages into another
  // test, whatever order the tests run in.
  void SetUp() override { SingleInstanceRegistry::resetAll(); }
  void TearDown() override { SingleInstanceRegistry::resetAll(); }
};

TEST_F(CatalogueTest, EmptyCatalogueHasNothing) {
  const auto catalogue = IAPData::getInstance();
  EXPECT_EQ(catalogue->getNumPaymentPackage(4), 0);
  EXPECT_EQ(catalogue->getPaymentPackage(4, 0), nullptr);
  EXPECT_TRUE(catalogue->getListIAPPackageID().empty());
}

TEST_F(CatalogueTest, LookupCountsOnlyPackagesOfTheType) {
  const auto catalogue = IAPData::getInstance();
  catalogue->addPaymentPackage(package(4, "gold.10", "22.000"));
  catalogue->addPaymentPackage(package(1, "card.1"));
  catalogue->addPaymentPackage(package(4, "gold.50", "99.000"));
  EXPECT_EQ(catalogue->getNumPaymentPackage(4), 2);
  EXPECT_EQ(catalogue->getNumPaymentPackage(1), 1);
  EXPECT_EQ(catalogue->getNumPaymentPackage(7), 0);

  // Index -1 and the smallest int64 check that a negative position gives nullptr instead of
  // reading before the start of the list.
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t type;
    std::int64_t index;
    std::optional<std::string> id;
  } cases[] = {
      {4, 0, "gold.10"},       {4, 1, "gold.50"}, {4, 2, std::nullopt}, {4, -1, std::nullopt},
      {4, kMin, std::nullopt}, {1, 0, "card.1"},  {1, 1, std::nullopt}, {7, 0, std::nullopt},
  };
  // The index counts within one type. gold.50 is the third package added but the second of type 4,
  // so (4, 1) finds it, and (4, 2) is past both type-4 packages.
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " index " + std::to_string(c.index));
    const auto found = catalogue->getPaymentPackage(c.type, c.index);
    if (!c.id) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->packageID(), *c.id);
  }
  EXPECT_EQ(catalogue->getPaymentPackage(4, 1)->price(), "99.000");

  // clearData empties the catalogue, so both the count and the lookup return to their empty
  // answers.
  catalogue->clearData();
  EXPECT_EQ(catalogue->getNumPaymentPackage(4), 0);
  EXPECT_EQ(catalogue->getPaymentPackage(4, 0), nullptr);
}

TEST_F(CatalogueTest, StoreProductIdsSkipOtherTypesAndMissingIdsAndKeepDuplicates) {
  const auto catalogue = IAPData::getInstance();
  catalogue->addPaymentPackage(package(4, "gold.10"));
  catalogue->addPaymentPackage(package(4, ""));  // the server sent no id, or null
  catalogue->addPaymentPackage(package(1, "card.1"));
  catalogue->addPaymentPackage(package(4, "gold.50"));
  catalogue->addPaymentPackage(package(4, "gold.10"));
  // Only type-4 ids are listed, in insertion order. The empty id is dropped, and gold.10 appears
  // twice because nothing removes duplicates.
  EXPECT_EQ(catalogue->getListIAPPackageID(),
            (std::vector<std::string>{"gold.10", "gold.50", "gold.10"}));
}

// Only the exact text "CARD" counts as a card: its amount gets a trailing đ, while every other
// type gets a leading $. A numeric id or amount is written in decimal, so 12.5 gives "$12.5". A
// missing or null amount stays "" with no sign even for a card, but an empty string amount still
// becomes "$".
TEST_F(CatalogueTest, TradeRecordsShowTextAndFormatTheAmountByType) {
  const struct {
    const char* name;
    Dictionary record;
    const char* id;
    const char* type;
    const char* amount;
    const char* icon;
  } cases[] = {
      // clang-format off
      {"card in dong", {{"transid", "T1"}, {"type", "CARD"}, {"amount", 50000}, {"gameIcon", "i"}},
                       "T1", "CARD", "50000đ", "i"},
      {"lower-case card is not a card", {{"type", "card"}, {"amount", "50000"}},
                                        "", "card", "$50000", ""},
      {"numbers in decimal", {{"transid", 987}, {"type", "IAP"}, {"amount", 12.5}},
                             "987", "IAP", "$12.5", ""},
      {"null values are empty", {{"transid", Null{}}, {"type", Null{}}, {"amount", Null{}},
                                 {"gameIcon", Null{}}},
                                "", "", "", ""},
      {"missing values are empty", {}, "", "", "", ""},
      {"missing card amount has no sign", {{"type", "CARD"}}, "", "CARD", "", ""},
      {"an empty amount is still formatted", {{"type", "IAP"}, {"amount", ""}}, "", "IAP", "$", ""},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each record is wrapped in a Value, so a non-dictionary input can go through the same
    // factory, as the last check does with plain text.
    const auto model = TransitionModel::createModelFromDictionary(Value(c.record));
    EXPECT_EQ(model.transitionId(), c.id);
    EXPECT_EQ(model.typeTransition(), c.type);
    EXPECT_EQ(model.amount(), c.amount);
    EXPECT_EQ(model.urlIcon(), c.icon);
  }
  const auto timed =
      TransitionModel::createModelFromDictionary(Value(Dictionary{{"time", "2024-05-01 10:00"}}));
  EXPECT_EQ(timed.timeTransition(), "2024-05-01 10:00");
  // Not a dictionary at all: an empty row, no crash.
  EXPECT_EQ(TransitionModel::createModelFromDictionary(Value("oops")).amount(), "");
}

// A notification id given as a number or as numeric text becomes the index, a missing or null id
// gives 0, and a null title gives "".
TEST_F(CatalogueTest, MessagesAndAccountsFromDictionaries) {
  const struct {
    const char* name;
    Dictionary message;
    const char* title;
    std::int32_t index;
  } cases[] = {
      {"complete", {{"title", "Chào"}, {"content", "<p>x</p>"}, {"id", 7}}, "Chào", 7},
      {"id as text", {{"title", "t"}, {"id", "12"}}, "t", 12},
      {"no id", {{"title", "t"}}, "t", 0},
      {"null id and title", {{"title", Null{}}, {"id", Null{}}}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto model = NotificationModel::convertToModel(Value(c.message));
    EXPECT_EQ(model.modelTitle(), c.title);
    EXPECT_EQ(model.modelIndex(), c.index);
  }
  EXPECT_EQ(
      NotificationModel::convertToModel(Value(Dictionary{{"content", "<b>hi</b>"}})).modelContent(),
      "<b>hi</b>");

  const auto account =
      AccountModel::setDataWithDictionary(Value(Dictionary{{"user", "an"}, {"password", "p 1"}}));
  EXPECT_EQ(account.username(), "an");
  EXPECT_EQ(account.password(), "p 1");
  // A dictionary without a password key gives an empty password rather than failing.
  const auto partial = AccountModel::setDataWithDictionary(Value(Dictionary{{"user", "an"}}));
  EXPECT_EQ(partial.password(), "");
}

}  // namespace
}  // namespace orvek
