/*
 * Keeps a key-value map in memory and mirrors it to one JSON file through a caller-supplied
 * Format. Every public call takes mutex_ and then calls loadLocked(), which reads the file only on
 * the first call after construction, reload() or forget(). Each change goes through writeLocked(),
 * which rebuilds the whole file from values_. dirty_ marks a change held in memory but not yet on
 * disk, and refused_ keeps writes away from a file the inspection rejected.
 */
#include "platform/foundation/JSONFileStore.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"

namespace platform {

using nlohmann::json;

JSONFileStore::JSONFileStore(Format format) : format_(std::move(format)) {}

void JSONFileStore::loadLocked() const {
  if (loaded_) {
    return;
  }
  // Set before any step that can fail, so an unreadable or corrupt file is not read again on every
  // call. Only reload() or forget() makes the next call read it again.
  loaded_ = true;
  refused_ = false;
  path_ = format_.location();
  values_.clear();
  if (format_.inspect && !format_.inspect(path_)) {
    refused_ = true;
    return;
  }
  AtomicFile::removeTemporaries(path_, format_.name);

  const AtomicFile::ReadResult file = AtomicFile::read(path_, AtomicFile::Links::Refuse);
  if (file.status == AtomicFile::ReadStatus::Missing) {
    return;
  }
  if (file.status == AtomicFile::ReadStatus::Unreadable) {
    Log::write(format_.name + ": could not read " + Log::outside(path_.string()) + " (" +
               file.error.message() + "); starting empty, the next change replaces it");
    return;
  }
  if (auto decoded = decodeFile(file.contents)) {
    values_ = std::move(*decoded);
    return;
  }
  Log::write(format_.name + ": " + Log::outside(path_.string()) +
             " is corrupt; starting empty, the next change replaces it");
}

// A single member that the format refuses makes the whole file count as corrupt, so a file is
// never loaded in part.
std::optional<Dictionary> JSONFileStore::decodeFile(std::string_view text) const {
  const std::optional<Value> stored = JSON::parse(text);
  const Dictionary* members = stored ? stored->dictionary() : nullptr;
  if (!members) {
    return std::nullopt;
  }
  Dictionary decoded;
  for (const auto& [key, member] : *members) {
    auto value = format_.decode(member);
    if (!value) {
      return std::nullopt;
    }
    decoded.emplace_hint(decoded.end(), key, std::move(*value));
  }
  return decoded;
}

bool JSONFileStore::writeLocked() {
  // Nothing is written to a refused file. Marking the change as pending makes synchronize() keep
  // returning false until the next reload.
  if (refused_) {
    dirty_ = true;
    return false;
  }
  json out = json::object();
  for (const auto& [key, value] : values_) {
    out[key] = format_.encode(value);
  }
  std::error_code failed;
  if (format_.makeFolder) {
    failed = format_.makeFolder(path_.parent_path());
  }
  if (!failed) {
    std::string text = out.dump(2, ' ', false, json::error_handler_t::replace);
    if (format_.finalNewline) {
      text += '\n';
    }
    failed = AtomicFile::write(path_, text, format_.permissions);
  }
  // The change stays in values_, and dirty_ makes the next set, remove or synchronize write the
  // file again, even when that call brings nothing new.
  if (failed) {
    Log::write(format_.name + ": could not write " + Log::outside(path_.string()) + " (" +
               failed.message() + ")");
    dirty_ = true;
    return false;
  }
  dirty_ = false;
  return true;
}

Value JSONFileStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  return it == values_.end() ? Value() : it->second;
}

bool JSONFileStore::contains(std::string_view key) const {
  std::lock_guard lock(mutex_);
  loadLocked();
  return values_.find(key) != values_.end();
}

Dictionary JSONFileStore::values() const {
  std::lock_guard lock(mutex_);
  loadLocked();
  return values_;
}

bool JSONFileStore::set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  // Skipping the write needs both an equal value and nothing pending. With dirty_ set, even an
  // unchanged set retries the write that failed.
  if (it != values_.end() && it->second == value && !dirty_) {
    return true;
  }
  values_.insert_or_assign(std::string(key), std::move(value));
  return writeLocked();
}

bool JSONFileStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  loadLocked();
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return dirty_ ? writeLocked() : true;
  }
  values_.erase(it);
  return writeLocked();
}

bool JSONFileStore::synchronize() {
  std::lock_guard lock(mutex_);
  loadLocked();
  return dirty_ ? writeLocked() : true;
}

void JSONFileStore::reload() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  // Clearing dirty_ first drops any change that never reached the file, so memory ends up matching
  // the file that is read back.
  dirty_ = false;
  loadLocked();
}

void JSONFileStore::forget() {
  std::lock_guard lock(mutex_);
  loaded_ = false;
  refused_ = false;
  dirty_ = false;
  values_.clear();
  path_.clear();
}

std::filesystem::path JSONFileStore::filePath() const {
  std::lock_guard lock(mutex_);
  loadLocked();
  return path_;
}

}  // namespace platform
