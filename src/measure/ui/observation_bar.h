#pragma once

/// The observation bar: the live instrument readout docked at the top of the frame. Three rows of a label
/// and a value, paged through with the next-page button, in a text size the user sets with the two small
/// buttons (kept in the settings at once). Readings reach it from any thread; the shots are handed to the
/// screen's thread and formatted there, and the rows show what the page table holds.
///
///   CObservationToolbar bar(utility);
///   bar.ShowTotalStationReading(shot, shot, {});   // any thread

#include "measure/observation_pages.h"
#include "platform/widgets/toolbar.h"
#include "ui/direction_fields.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

class CBtn;
class CStaticEx;
class G2Data;

class CObservationToolbar : public CKWToolbar {
  Q_OBJECT
 public:
  /// Command ids of the three buttons.
  enum Command : int { kNextPage = 1151, kLarger = 1157, kSmaller = 1158 };
  static constexpr int kMinFontSize = 9;
  static constexpr int kMaxFontSize = 18;

  explicit CObservationToolbar(CSurveyUtility& utility, QWidget* parent = nullptr);
  ~CObservationToolbar() override;

  [[nodiscard]] CObservationPages& Pages() { return m_pages; }

  /// The setting "ObservationFontSize": reading it, and storing and saving a new size.
  std::function<int()> readFontSize;
  std::function<void(int)> storeFontSize;
  /// The frame's showing of the bar; without them the bar shows and hides itself.
  std::function<bool()> isBarShown;
  std::function<void(bool)> showBar;
  /// The frame lays its bars out again after the bar's height changed.
  std::function<void()> recalcLayout;

  void SetDisplayMode(int mode) { m_pages.SetDisplayMode(mode); }
  /// Staking starts: the bar shows on the stake page; it ends: the earlier visibility and page 0 come back.
  void SetStakingDisplay(bool on);
  /// Any thread: a total-station reading for pages 0 to 2.
  void ShowTotalStationReading(const Shot& current, const Shot& distance, const QString& message);
  /// Screen's thread: a GNSS position for pages 0 to 3.
  void ShowGnssReading(const G2Data& snapshot) { m_pages.ShowGnssReading(snapshot); }
  /// Any thread: the stake page; `post` shows it at once on the screen's thread.
  void SetStakePage(int index, const std::array<QString, 3>& labels, const std::array<QString, 3>& values,
                    const std::array<int, 3>& colours, bool post);
  /// The frame shows the bar: the buttons on the first show, the current page and the font size.
  void Activate();
  /// Copies the page into the six rows; an index outside the page count leaves them as they are.
  void ShowPage(int page);
  /// Step -1, 0 or +1 of the text size, kept within 9 to 18 and stored at once.
  void ChangeFontSize(int step);
  void ApplyScaling() override;

  [[nodiscard]] int FontSize() const { return m_fontSize; }
  [[nodiscard]] int DefaultHeight() const { return m_defaultHeight; }
  /// The rows: 0 top, 1 middle, 2 bottom.
  [[nodiscard]] CStaticEx* Label(int row) const { return m_labels[row]; }
  [[nodiscard]] CStaticEx* Value(int row) const { return m_values[row]; }
  [[nodiscard]] CBtn* Button(int command) const;

 signals:
  /// The update and reading notices of other threads; queued to the bar's thread, at most one of each pending.
  void UpdatePosted();
  void ReadingPosted();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  /// Every show activates the bar.
  void showEvent(QShowEvent* event) override;

 private:
  /// The update notice: shows the current page on the screen's thread, at most one pending.
  void PostUpdate();
  void TakeUpdate();
  void TakeReading();
  void Place();
  void RefreshButtons();

  CObservationPages m_pages;
  /// The reading, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  std::array<CStaticEx*, 3> m_labels{};
  std::array<CStaticEx*, 3> m_values{};
  CBtn* m_next = nullptr;
  CBtn* m_larger = nullptr;
  CBtn* m_smaller = nullptr;
  bool m_created = false;
  bool m_shown = false;
  bool m_savedVisible = false;
  int m_fontSize = 11;
  int m_defaultHeight = 0;

  std::atomic<bool> m_updatePending{false};
  std::atomic<bool> m_readingPending{false};
  std::mutex m_readingLock;
  Shot m_current, m_distance;
  QString m_message;
};
