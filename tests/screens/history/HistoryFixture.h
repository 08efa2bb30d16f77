#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Controller/APIHandler.h"
#include "integration/client/RecordingServer.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {

// A logged-in player's kit over a recording server that answers "trans" as each test says.
class HistoryFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    log_ = std::make_unique<LogLines>();
    APIHandler::getInstance()->setAccessToken("tok-H", 1);
  }

  void TearDown() override {
    log_.reset();
    ScreenFixture::TearDown();
  }

  // One record as the server writes it.
  static platform::Value trade(std::string id, std::string time, std::string type,
                               platform::Value amount, std::string icon) {
    return platform::Dictionary{{"transid", std::move(id)},
                                {"time", std::move(time)},
                                {"type", std::move(type)},
                                {"amount", std::move(amount)},
                                {"gameIcon", std::move(icon)}};
  }
  // A successful page reply.
  static platform::Dictionary page(platform::List trades, int totalPage, int curPage) {
    return platform::Dictionary{{"status", 1},
                                {"trans", std::move(trades)},
                                {"totalPage", totalPage},
                                {"curPage", curPage}};
  }
  void answerTrades(const platform::Value& reply) { server().answer("trans", Answer::json(reply)); }
  // The server answers nothing the kit can read.
  void answerNothing() { server().answer("trans", Answer::text("", 404)); }

  // Waits until the kit has handled `total` replies (or their absence) to "trans" in all.
  void waitForTrades(std::size_t total) {
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return handledTrades() >= total; }, 10))
        << "handled " << handledTrades() << " \"trans\" replies, not " << total;
  }
  std::size_t handledTrades() const { return log_->count("APIHandler: \"trans\" "); }
  // The "page" of every "trans" request so far, in order.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& request : server_->requests()) {
      if (request.command() == "trans") {
        pages.push_back(request.field("page").value_or("<none>"));
      }
    }
    return pages;
  }

  std::unique_ptr<LogLines> log_;
};

}  // namespace orvek::testing
