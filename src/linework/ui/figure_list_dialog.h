#pragma once

/// The figure list: the project's figures with commands to start an empty one, end, reopen, close and
/// delete them and to pick one; and the dialog that asks for the code and name of a new figure.

#include "linework/figures.h"
#include "ui/dialog.h"

#include <functional>

class CBtn;
class CEditEx;
class CGridCtrl;
class QLabel;

/// What the two dialogs need of the application.
class IFigureDialogsHost {
 public:
  virtual ~IFigureDialogsHost() = default;
  /// The survey state's current-figure id.
  [[nodiscard]] virtual int CurrentFigureId() const { return 0; }
  [[nodiscard]] virtual QString TopoDescription() const { return {}; }
  /// Lets the user pick a code from the automap library; false when nothing was chosen.
  virtual bool PickFeatureCode(QString& /*code*/) { return false; }
  virtual void SwitchLineworkOff() {}
  virtual void UpdateMap() {}
  /// The vertex the line command bar is working on, and letting go of it.
  [[nodiscard]] virtual segment_pnt* LineCommandVertex() const { return nullptr; }
  virtual void ClearLineCommandVertex() {}
};

class CDlgNewFig : public CKWDialog {
  Q_OBJECT
 public:
  CDlgNewFig(CFigures& figures, IFigureDialogsHost& host, QWidget* parent = nullptr);

  [[nodiscard]] const QString& Code() const { return m_code; }
  [[nodiscard]] const QString& Name() const { return m_name; }
  [[nodiscard]] int CodeNumber() const { return m_codeNumber; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void FillControls();
  void ReadControls();
  void OnCode();

  CFigures& m_figures;
  IFigureDialogsHost& m_host;
  CEditEx* m_nameField = nullptr;
  CBtn* m_codeButton = nullptr;
  QLabel* m_label = nullptr;
  QString m_code;
  QString m_name;
  int m_codeNumber = 0;
};

class CFigureListDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kNew = 1982, kClose = 1984, kOpenOnly = 1985, kEndReopen = 1983, kDelete = 1188 };

  CFigureListDlg(CFigures& figures, IFigureDialogsHost& host, bool showAll, QWidget* parent = nullptr);

  [[nodiscard]] linear_info* Result() const { return m_result; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// Runs the new-figure dialog; tests replace it.
  std::function<bool(QString& code, QString& name)> askNewFigure;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList(bool highlightActive);
  [[nodiscard]] linear_info* Chosen() const;
  void OnCommand(int id);

  CFigures& m_figures;
  IFigureDialogsHost& m_host;
  CGridCtrl* m_grid = nullptr;
  CBtn* m_openOnly = nullptr;
  int m_showAll = 1;
  linear_info* m_result = nullptr;
};

/// Runs the figure list; true with the chosen figure when the user ended it with OK on a row.
bool PickFigure(CFigures& figures, IFigureDialogsHost& host, linear_info*& figure, bool showAll,
                QWidget* parent = nullptr);
