#pragma once

/// Two small bars of the main frame. The map view bar (frame mode 21) shows one large button that gives the
/// screen back to the dialog that handed it to the map. The section view bar (frame mode 22) shows a small
/// map window into which the caller draws a section.

#include "map/ui/preview_control.h"
#include "platform/widgets/toolbar.h"
#include "ui/dialog.h"

#include <QPointer>

class CBtn;

class CMapViewBar : public CKWToolbar {
  Q_OBJECT

 public:
  static constexpr int kBack = 52;
  explicit CMapViewBar(QWidget* parent = nullptr);

  /// Keeps the dialog that asked for the map; null for none.
  void Show(CKWDialog* requester);
  /// The back button: the requester shows again (when there is one) and the frame returns to its mode 3.
  void OnBack();
  [[nodiscard]] CBtn* BackButton() const { return m_back; }

 signals:
  /// The frame hides the bar and returns to frame mode 3.
  void BackRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CBtn* m_back = nullptr;
  QPointer<CKWDialog> m_requester;
};

class CQLMSectionViewbar : public CKWToolbar {
  Q_OBJECT

 public:
  explicit CQLMSectionViewbar(QLMView& view, QWidget* parent = nullptr);

  /// Shows the bar and gives the graphics window that the caller draws the section into.
  CQLMControl& Prepare();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLMView& m_view;
  CQLMControl* m_window = nullptr;
};
