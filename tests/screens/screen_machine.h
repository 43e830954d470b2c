#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "pc/headless.h"
#include "support/records.h"
#include "support/test_support.h"

// Hands out the scripted keys and keeps a copy of the screen as it stood
// when each key was taken, so a test can see what the operator saw.
class WatchingKeyboard : public Keyboard {
 public:
  WatchingKeyboard(std::unique_ptr<Keyboard> inner, const TextScreen& screen)
      : inner_(std::move(inner)), screen_(screen) {}
  Key Poll() override {
    Key key = inner_->Poll();
    if (!key.empty()) seen.push_back(screen_);
    return key;
  }
  void AwaitInput(std::chrono::milliseconds longest) override { inner_->AwaitInput(longest); }
  bool NumLock() override { return inner_->NumLock(); }
  std::vector<TextScreen> seen;

 private:
  std::unique_ptr<Keyboard> inner_;
  const TextScreen& screen_;
};

// A headless machine in its own directory, with helpers for the data files.
struct ScreenMachine {
  ScreenMachine();

  Pc& pc() { return headless.pc; }
  void Type(std::string_view keys) { headless.Type(keys); }
  void Press(int scanCode) { headless.Press(scanCode); }
  const std::vector<TextScreen>& Seen() const { return watcher->seen; }

  void WriteCustomers(const std::vector<CustomerRecord>& records);
  std::vector<CustomerRecord> Customers();
  void WriteSubscribers(const std::vector<SubscriberRecord>& records);
  std::vector<SubscriberRecord> Subscribers();
  void WriteAdDays(const std::string& adDays);
  std::string FileBytes(const std::string& name) { return ReadFileBytes(dir / name); }

  // The record number on the customer record screen of each key taken
  // while that screen stood (the keys typed at a bar or into a field).
  std::vector<int> ShownCustomers() const;
  // The same for the subscriber screen.
  std::vector<int> ShownSubscribers() const;

  TempDir dir;
  HeadlessPc headless{dir.Path()};
  WatchingKeyboard* watcher;
};

// A customer with recognisable fields; `tag` makes every text field distinct.
CustomerRecord MakeCustomer(const std::string& tag, const std::string& validated, std::int32_t entered = 2450084);

// The customer record number shown at row 3, or 0 when no record screen stands.
int ShownCustomerNumber(const TextScreen& screen);
int ShownSubscriberNumber(const TextScreen& screen);
std::string Cells(const TextScreen& screen, int row, int column, int length);
