#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/PaymentTransactionObserver.h"
#include "platform/services/Services.h"
#include "platform/services/Store.h"

namespace platform::services::testing {

// A fresh folder that goes away with the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-services-XXXXXX");
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the main queue, remembering that it is doing so: a service call that arrives while this
// is false did not come from the main queue.
inline bool& draining() {
  static bool value = false;
  return value;
}

inline void drain() {
  draining() = true;
  RunLoop::main().runUntilIdle();
  draining() = false;
}

// Every test starts with an empty main queue, its own data folder, default services and the
// log going nowhere unless the test captures it.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    RunLoop::main().useManualClock();
    Environment::setDataDirectory(dataFolder.path());
    Services::reset();
    Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    Services::reset();
    RunLoop::main().reset();
    Log::setSink(nullptr);
    Environment::setDataDirectory({});
  }

  TempFolder dataFolder;
  std::vector<std::string> logLines;
};

using Batch = std::vector<std::pair<std::string, PaymentTransactionState>>;

// Records each batch as (product id, state) pairs, and checks where and how it was called.
class RecordingObserver : public PaymentTransactionObserver {
 public:
  using Reaction = std::function<void(Store&, const Store::TransactionList&)>;

  void paymentQueue(Store& queue, const Store::TransactionList& updated) override {
    ++depth;
    EXPECT_EQ(depth, 1) << "an observer call came from inside another one";
    EXPECT_TRUE(draining()) << "an observer call did not come from the main queue";
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    Batch batch;
    for (const auto& transaction : updated) {
      batch.emplace_back(transaction->payment().productIdentifier(),
                         transaction->transactionState());
      identifiers.push_back(transaction->transactionIdentifier());
    }
    batches.push_back(std::move(batch));
    if (reaction) {
      reaction(queue, updated);
    }
    --depth;
  }

  std::vector<Batch> batches;
  std::vector<std::string> identifiers;
  Reaction reaction;
  int depth = 0;
  std::thread::id mainThread = std::this_thread::get_id();
};

// What the kit's store adapter does: failed and restored transactions are finished at once.
inline void finishFailedAndRestored(Store& store, const Store::TransactionList& updated) {
  for (const auto& transaction : updated) {
    const auto state = transaction->transactionState();
    if (state == PaymentTransactionState::Failed || state == PaymentTransactionState::Restored) {
      store.finishTransaction(transaction);
    }
  }
}

}  // namespace platform::services::testing
