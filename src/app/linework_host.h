#pragma once

/// The program's side of the project's linework: the figures and the feature-code library that the
/// document owns reach the point store, the map, the survey state and the screens through this host. It
/// also keeps the linework mode that the point screens toggle and the topo description that a new point
/// starts with, and adds each newly stored point to the active figure while a linework mode is on.

#include "linework/feature_library.h"
#include "linework/figures.h"
#include "linework/ui/automap_dialogs.h"
#include "linework/ui/figure_list_dialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class CQuenterlodeApp;
class QLMView;
namespace lx {
class FStream;
class LXDocQV;
}  // namespace lx

class CLineworkHost : public IFigurePoints, public IFiguresHost, public IFigureDialogsHost, public IAutomapDialogsHost {
 public:
  explicit CLineworkHost(CQuenterlodeApp& app);
  ~CLineworkHost() override;

  /// Reads the project's feature-code library, opens the figure table beside the point table
  /// (`projectDbf`, "<project>.dbf") and draws every figure on the map.
  void OpenProject(CEdFcfDoc& library, CFigures& figures, const QString& automapFile, const QString& projectDbf);
  /// Lets go of the project's figures and library; nothing is drawn any more.
  void CloseProject();
  /// The open project's figures and library; null with no project open.
  [[nodiscard]] CFigures* Figures() const { return m_figures; }
  [[nodiscard]] CEdFcfDoc* Library() const { return m_library; }

  /// The figures draw into this view's model (the frame's map when not given); null: not drawn.
  void AttachMap(QLMView* view);

  // ---- The linework mode and the topo description ----
  /// 0 none, 2332 straight, 2333 curve, 2334 three-point arc.
  [[nodiscard]] int LineworkMode() const { return m_mode; }
  void SetLineworkMode(int mode) { m_mode = mode; }
  [[nodiscard]] QString TopoDescription() const override { return m_topoDescription; }
  void SetTopoDescription(const QString& description) override { m_topoDescription = description; }
  /// The code list of the library, kept for the run: the code starts at `code` and is the chosen one after
  /// OK. `zone` receives the zone number of a code with a definition of its own. False when cancelled.
  bool PickFeatureCode(QString& code, int& zone);
  bool PickFeatureCode(QString& code) override;
  /// The feature definition of the topo description: the default record when the library has none; null
  /// with no project open.
  [[nodiscard]] FEATURE_CONTROL* GetTopoFeature() const;
  /// Adds a stored point to the active figure under the linework command (the current mode for -1).
  /// The figure that took it becomes the active one and its id the survey state's current figure; a
  /// three-point arc mode falls back to straight lines after one point. The figure's id, or 0.
  int AddToFigure(const Pnt& stored, int command = -1);
  /// The bars that hold figures let go of one that is about to be freed.
  void ForgetVertex(const segment_pnt* vertex) override;
  void ForgetFigure(const linear_info* figure) override;
  /// The active figure's last vertex is an arc's middle vertex.
  [[nodiscard]] bool ActiveFigureEndsInArc() const;

  /// The visibility of the feature definition of `code`; true for a code that has none.
  [[nodiscard]] bool IsFeatureShown(const QString& code) const;
  /// The library's codes, in its order, without the no-code entry.
  [[nodiscard]] QStringList FeatureCodes() const;
  /// Writes every figure of the project as a LandXML Chain.
  void WriteChains(lx::FStream& out) const;
  /// The LandXML document writes the project's figures as the chains of its linework surface.
  void AttachLandXml(lx::LXDocQV& document);
  /// The figure list; the chosen figure becomes the active one.
  void ShowFigureList();

  // ---- The point store ----
  void RenameVertices(const QString& from, const QString& to);
  void RemoveVertices(const QString& name);
  void RedrawFigures();

  // ---- What the figures ask of the point store ----
  [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override;
  void SetPointGeometry(const QString& name, int value) override;
  [[nodiscard]] QString PointCode(const QString& name) const override;
  bool CheckName(const QString& name, QString& title, QString& message, QString& hint) override;

  // ---- What the figures and their dialogs ask of the program ----
  [[nodiscard]] bool HasMapView() const override;
  /// A figure picked on the map: the line command bar shows it from the vertex.
  void ShowLineCmdBar(segment_pnt* vertex) override;
  /// The topo toolbar, when it is made, follows the active figure's last vertex and redraws its marker.
  void TopoSetActiveVertex(segment_pnt* vertex) override;
  void UpdateMap() override;
  /// Linework ends as the topo row's switches end it: no active figure, and the line command bar hides.
  void SwitchLineworkOff() override;
  [[nodiscard]] segment_pnt* LineCommandVertex() const override;
  void ClearLineCommandVertex() override;
  void CheckFreeMemory() override;
  [[nodiscard]] int CurrentFigureId() const override;
  void FigureIdChanged(int oldId, int newId) override;

  // ---- What the library dialogs ask of the program ----
  [[nodiscard]] QString DefaultAutomapPath() const override;
  void RestylePoints() override;
  [[nodiscard]] bool ActiveSurfaceBuilt() const override;
  void RebuildSurface() override;

 private:
  CQuenterlodeApp& m_app;
  CEdFcfDoc* m_library = nullptr;
  CFigures* m_figures = nullptr;
  QLMView* m_view = nullptr;
  int m_mode = 0;
  QString m_topoDescription;
  std::unique_ptr<CDlgAutomapList> m_codePicker;  ///< Made on first use.
};
