#pragma once

/// The program's keys as a crew maps them: F2 is "OK in dialogs" and F3 "Cancel in dialogs". Installed as the
/// application for the life of the object, over the plain one that screens otherwise run on.

#include "ui/application.h"

#include <QKeyEvent>

class KeyMapApp : public CZUZezeApp {
 public:
  KeyMapApp() { SetApp(this); }
  ~KeyMapApp() override { SetApp(nullptr); }
  KeyMapApp(const KeyMapApp&) = delete;
  KeyMapApp& operator=(const KeyMapApp&) = delete;
  bool IsActionKey(KeyAction action, const QKeyEvent& key) const override {
    return (action == KeyAction::Positive && key.key() == kOkKey) ||
           (action == KeyAction::Negative && key.key() == kCancelKey);
  }
  static constexpr int kOkKey = Qt::Key_F2;
  static constexpr int kCancelKey = Qt::Key_F3;
};
