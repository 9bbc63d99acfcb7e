#pragma once

/// The map's view control bar: zoom, zoom window, pan and orbit the camera, go back to the previous view,
/// reset the view, and reach the background manager, the surface manager, the map settings, the help pages
/// and the observation toolbar. On a narrow screen its buttons are split over two pages.

#include "map/view.h"
#include "platform/widgets/toolbar.h"

#include <QKeyEvent>

class CBtn;

/// What the bar needs of the document view and the main frame.
class IViewControlFrame {
 public:
  virtual ~IViewControlFrame() = default;
  virtual void ZoomExtents() = 0;
  virtual void SetZoomMode(int on) = 0;
  virtual void SetZoomWindowMode(int on) = 0;
  virtual void SetPanMode(int on) = 0;
  virtual void SetOrbitMode(int on) = 0;
  virtual void RestorePreviousCamera() = 0;
  virtual void ShowObservationToolbar(bool show) = 0;
  [[nodiscard]] virtual bool ObservationToolbarShown() const = 0;
  /// Marks that the menu builder is to come back to the map, then opens the screen.
  virtual void OpenBackgroundManager() = 0;
  virtual void OpenSurfaceManager() = 0;
  virtual void OpenMapSettings() = 0;
  /// Help pages by bar type: 0 the map, 1 the total-station bar, 2 the GNSS bar, then the frame mode's bar.
  [[nodiscard]] virtual bool InstrumentBarVisible() const = 0;
  [[nodiscard]] virtual int CurrentBarType() const = 0;
  [[nodiscard]] virtual bool HasBarHelp(int type) const = 0;
  virtual void ShowBarHelp(int type) = 0;
  /// A popup of entries (item number and text; number 0 after a separator); the chosen number or -1.
  virtual int ChooseFromMenu(const std::vector<std::pair<int, QString>>& items, QPoint at) = 0;
  /// Opens the 3D control bar (frame mode 13).
  virtual void Show3DControlBar() = 0;
  /// Whether the program has the tool behind a button; a button without one is greyed.
  [[nodiscard]] virtual bool HasBackgroundManager() const { return true; }
  [[nodiscard]] virtual bool HasSurfaceManager() const { return true; }
  [[nodiscard]] virtual bool Has3DCtrlBar() const { return true; }
};

class CViewControlDlg : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int {
    kHelp = 23,
    kBackgrounds = 24,
    kSurfaces = 25,
    kObservations = 1156,
    kPrevious = 1188,
    kFullColour = 1186,
    kNextPage = 1739,
    kReset = 2816,
    kZoom = 2817,
    kZoomWindow = 2818,
    kPan = 2819,
    kOrbit = 2820,
    kMapSettings = 3025,
    k3DControl = 2821,
  };
  /// Camera modes, as the view's operator ids.
  enum Mode : int { kNone = 0, kZoomMode = 1, kZoomWindowMode = 2, kPanMode = 6, kOrbitMode = 12 };

  CViewControlDlg(QLMView& view, IViewControlFrame& frame, QWidget* parent = nullptr);

  void InitButtons();
  void SetFullColour(int state);
  [[nodiscard]] int FullColour() const { return m_fullColour; }
  /// The arrow keys and Escape while a camera mode is on; true when the key is swallowed.
  bool PreTranslateKey(const QKeyEvent& key);
  void OnCommand(int id);
  /// Enabling and checks, as the frame's idle update does.
  void Refresh();
  [[nodiscard]] int CameraMode() const { return m_mode; }
  /// No camera mode, so that the arrow keys stop moving the map (a tool took the map's picks).
  void ClearCameraMode() {
    m_mode = kNone;
    Refresh();
  }
  [[nodiscard]] int Page() const { return m_page; }
  [[nodiscard]] CBtn* Button(int id) const;

  /// Fits every caption again at the program's new scale.
  void ApplyScaling() override;
  /// One tap target high, or as high as two lines of caption when a caption had to go onto two.
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowButtonPage();
  void ToggleMode(int mode);
  void SetMode(int mode, int on);
  void Layout();
  /// Fits the captions to the buttons' widths, so that the shown page's buttons take one form.
  void FitCaptions();
  void Help();

  QLMView& m_view;
  IViewControlFrame& m_frame;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< each button's caption on one line
  std::map<int, int> m_icons;         ///< each button's picture, which a caption without one sets aside
  int m_mode = kNone;
  int m_orbitOn = 0;
  int m_fullColour = 1;
  int m_initialised = 0;
  int m_page = 0;
  int m_captionLines = 1;  ///< the most lines a shown caption takes
};
