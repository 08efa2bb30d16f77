#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/APIObject.h"
#include "tools/account-server/FormBody.h"

namespace orvek::server::testing {
namespace {

using Pairs = std::vector<FormBody::Pair>;

TEST(FormBodyTest, ReadsTheFieldsInOrderAndDecodesEachPart) {
  const struct {
    const char* body;
    Pairs expected;
  } cases[] = {
      {"", {}},
      {"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
      {"name=H%C3%A0+N%E1%BB%99i&a+key=x%2By", {{"name", "Hà Nội"}, {"a key", "x+y"}}},
      {"empty=&flag&&x==y", {{"empty", ""}, {"flag", ""}, {"x", "=y"}}},
      // A broken escape is kept as written rather than dropped or misread.
      {"p=100%&q=%zz&r=%4", {{"p", "100%"}, {"q", "%zz"}, {"r", "%4"}}},
      {"nul=a%00b", {{"nul", std::string("a\0b", 3)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(FormBody::parse(c.body).pairs(), c.expected);
  }
}

// Whatever the kit writes, the server reads back as it was given.
TEST(FormBodyTest, ReadsBackWhatTheKitWrites) {
  APIObject request("http://h", "c");
  const Pairs sent = {
      {"password", "p&s=w+d%/?#"}, {"name", "Nguyễn Văn A"}, {"json", R"({"k":1})"}};
  for (const auto& [key, value] : sent) {
    request.addParam(key, value);
  }
  EXPECT_EQ(FormBody::parse(request.formText()).pairs(), sent);
}

}  // namespace
}  // namespace orvek::server::testing
