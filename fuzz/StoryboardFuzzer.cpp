// The storyboard and nib loader builds screens and cells from data files: no file may crash it,
// and a file it cannot use is a load error. Each input is offered as a storyboard, whose every
// scene is instantiated, and as a nib, instantiated as a view and as both kinds of cell.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Nib.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace {

using namespace platform::ui;

// Takes every outlet, constraint and action the data names, so that the fuzzer gets past the
// wiring into the rest of the loader.
template <class Base>
class StandIn : public Base {
 public:
  bool connectOutlet(std::string_view, const std::shared_ptr<View>&) override { return true; }
  bool connectConstraint(std::string_view, const std::shared_ptr<LayoutConstraint>&) override {
    return true;
  }
  OutletOwner::Action actionNamed(std::string_view) override {
    return [](const std::shared_ptr<View>&) {};
  }
};

// A screen that is every data source and delegate a node can ask its owner to be.
class StandInScreen : public StandIn<ViewController>,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public CollectionViewDataSource,
                      public CollectionViewDelegate,
                      public PickerViewDataSource,
                      public PickerViewDelegate,
                      public TextFieldDelegate,
                      public TextViewDelegate,
                      public WebViewDelegate {
 public:
  int numberOfRows(TableView&, int) override { return 0; }
  std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override {
    return nullptr;
  }
  int numberOfItems(CollectionView&, int) override { return 0; }
  std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) override {
    return nullptr;
  }
  int numberOfComponentsInPickerView(const std::shared_ptr<PickerView>&) override { return 0; }
  int pickerViewNumberOfRowsInComponent(const std::shared_ptr<PickerView>&, int) override {
    return 0;
  }
};

class StandInTextView : public TextView {
 public:
  bool setProperty(std::string_view key, const platform::Value& value) override {
    return key == "placeholderColor" || TextView::setProperty(key, value);
  }
};

// The classes that the seed files (the project's own storyboards and nibs) name beyond the
// platform's.
void registerSeedClasses() {
  auto& registry = ClassRegistry::shared();
  for (const char* name :
       {"LoginScreen", "ListsScreen", "ListScreen", "TestScreen", "FormScreen"}) {
    registry.registerController<StandInScreen>(name);
  }
  for (const char* name : {"NoteTableCell", "RowCell", "TopHeaderTableViewCell"}) {
    registry.registerView<StandIn<TableViewCell>>(name);
  }
  for (const char* name : {"NoteCollectionCell", "TradeHistoryCollectionViewCell",
                           "CellButtonTransactionCollectionViewCell"}) {
    registry.registerView<StandIn<CollectionViewCell>>(name);
  }
  registry.registerView<StandInTextView>("HintTextView");
}

// A bundle folder of its own for the run, with the image the seeds name.
class FuzzBundle {
 public:
  FuzzBundle() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvek-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    folder_ = pattern;
    // A PNG signature and header chunk: a 4 by 4 image as far as the loader looks.
    write("star.png", std::string_view("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24));
    bundle_ = std::make_shared<platform::Bundle>(folder_);
  }
  FuzzBundle(const FuzzBundle&) = delete;
  FuzzBundle& operator=(const FuzzBundle&) = delete;
  ~FuzzBundle() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  void write(const std::string& name, std::string_view contents) const {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  const std::shared_ptr<platform::Bundle>& bundle() const { return bundle_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<platform::Bundle> bundle_;
};

const FuzzBundle& fuzzBundle() {
  static const FuzzBundle instance;
  return instance;
}

void loadAsStoryboard(const FuzzBundle& files) {
  const auto storyboard = Storyboard::named("Fuzz", files.bundle());
  if (!storyboard) {
    return;
  }
  for (const std::string& identifier : storyboard->identifiers()) {
    if (auto controller = storyboard->instantiateViewController(identifier)) {
      controller->view();
    }
  }
}

void loadAsNib(const FuzzBundle& files) {
  const auto nib = Nib::named("Fuzz", files.bundle());
  if (!nib) {
    return;
  }
  nib->instantiate(std::make_shared<StandInScreen>());
  nib->instantiate();
  if (const auto make = nib->tableViewCellFactory()) {
    make();
  }
  if (const auto make = nib->collectionViewCellFactory()) {
    make();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every failed load is logged; thousands a second on standard error would slow the run down.
  platform::Log::setSink([](std::string_view) {});
  platform::RunLoop::main().useManualClock(0);
  registerSeedClasses();
  fuzzBundle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const FuzzBundle& files = fuzzBundle();
  files.write("Fuzz.storyboard", input);
  files.write("Fuzz.nib", input);
  loadAsStoryboard(files);
  loadAsNib(files);
  // Whatever the screens queued would otherwise pile up over millions of inputs.
  platform::RunLoop::main().reset();
  return 0;
}
