#pragma once

/// The parcel tool: the bar shown when the user picks a parcel on the map. It names the parcel and its
/// owner, highlights its boundary, and offers to store the boundary's corners, to open the parcels list
/// and to go back.

#include "landxml/design_elements.h"
#include "platform/widgets/toolbar.h"

#include <map>

class CBtn;
class QLabel;
class QLMView;

/// What the parcel tool needs of the frame and the point store.
class IParcelToolHost {
 public:
  virtual ~IParcelToolHost() = default;
  virtual bool AskYesNo(const QString& title, const QString& question) = 0;
  /// Stores the boundary's corners as points, and as one new figure unless `storeOnly`.
  virtual void StoreBoundary(const lx::CoordGeomQV& boundary, bool storeOnly) = 0;
  /// Hides the bar: the frame goes back to the mode it was in.
  virtual void HideParcelTool() = 0;
  /// Runs a command of the main window later, once the bar's own tap has ended (1913, the parcels list).
  virtual void PostCommand(int id) = 0;
  /// The display setting "ViewRes": the pieces a spiral of the boundary is drawn in.
  [[nodiscard]] virtual int ViewResolution() const { return 10; }
};

class CParcelTool : public CKWToolbar {
  Q_OBJECT
 public:
  enum Command : int { kList = 923, kBack = 1016, kStore = 1771, kClose = 52 };
  /// The command that opens the parcels list.
  static constexpr int kParcelsListCommand = 1913;

  CParcelTool(QLMView& view, IParcelToolHost& host, QWidget* parent = nullptr);

  /// Makes a picked parcel the bar's parcel: its text, and its boundary highlighted on the map.
  void SetParcel(lx::ParcelQV* parcel);
  [[nodiscard]] lx::ParcelQV* Parcel() const { return m_parcel; }
  [[nodiscard]] QString Caption() const;
  [[nodiscard]] CBtn* Button(int id) const;
  void OnCommand(int id);
  /// Empties the highlight: the bar is going away or its parcel is.
  void ClearHighlight();

 private:
  void HighlightBoundary();

  QLMView& m_view;
  IParcelToolHost& m_host;
  QLabel* m_text = nullptr;
  std::map<int, CBtn*> m_buttons;
  lx::ParcelQV* m_parcel = nullptr;
};
