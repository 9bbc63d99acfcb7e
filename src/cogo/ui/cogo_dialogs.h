#pragma once

/// The calculation dialogs: the area of a run of stored points with arcs (`CAreaCalcDlg`), the triangle
/// solver (`CTriangleDlg`), the rotation, translation and scaling of points chosen in the coordinate
/// database (`CPageRotTrans`) and the calculator (`CCalculatorDlg`). The first three are modeless and kept
/// by the application; closing one brings the main menu back when it came from it.

#include "cogo/cogo_calcs.h"
#include "cogo/ui/cogo_host.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <QStringList>

#include <map>
#include <vector>

class CBtn;
class CEditEx;
class CForm;
class CStaticEx;
class QComboBox;
class QLabel;
class QListWidget;

class CAreaCalcDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kAdd = 2101, kRemove = 2102, kPick = 2103 };
  CAreaCalcDlg(ICogoHost& host, QWidget* parent = nullptr);

  /// The run of vertices: stored point names, each a corner, a point on an arc or an arc's centre.
  void AddVertex(const QString& name, cogo::VertexKind kind);
  void RemoveLast();
  void Clear();
  /// The area of the run as it stands: the answer line says it, or why there is none.
  void Recompute();
  [[nodiscard]] QString AnswerText() const;
  [[nodiscard]] int VertexCount() const { return static_cast<int>(m_vertices.size()); }
  [[nodiscard]] CBtn* Button(int id) const;

 protected:
  void OnInitDialog() override;
  /// Record: the area goes to the history.
  void OnOK() override;
  void OnCancel() override;

 private:
  struct Vertex {
    QString name;
    cogo::VertexKind kind;
  };
  /// The run read from the store; a failure, with `missing` naming a point no longer stored.
  cogo::Failure Compute(cogo::AreaResult& result, QString& missing) const;
  void FillList();

  ICogoHost& m_host;
  /// The answer, worked again when the units change while the dialog shows.
  CDirectionFields m_shown;
  std::vector<Vertex> m_vertices;
  CEditEx* m_name = nullptr;
  QComboBox* m_kind = nullptr;
  QListWidget* m_list = nullptr;
  CStaticEx* m_answer = nullptr;
  std::map<int, CBtn*> m_buttons;
};

class CTriangleDlg : public CKWDialog {
  Q_OBJECT
 public:
  CTriangleDlg(ICogoHost& host, QWidget* parent = nullptr);
  /// Reads the six fields and shows the answer (the chosen one of two).
  void Recompute();
  /// Empties the six fields.
  void Clear();
  [[nodiscard]] QString AnswerText() const;
  [[nodiscard]] const std::vector<cogo::Triangle>& Answers() const { return m_answers; }

 protected:
  void OnInitDialog() override;
  /// Record: the triangle goes to the history.
  void OnOK() override;
  /// Other answer of two; Clear with one.
  void OnExtra() override;
  void OnCancel() override;

 private:
  void ShowAnswer();
  ICogoHost& m_host;
  CEditEx* m_fields[6] = {};
  CStaticEx* m_values[7] = {};
  QLabel* m_note = nullptr;
  /// The three angles, kept as typed, shown in the new unit when the angle unit changes.
  CDirectionFields m_angles;
  std::vector<cogo::Triangle> m_answers;
  cogo::Failure m_failure = cogo::Failure::TriangleGiven;
  int m_chosen = 0;
};

class CPageRotTrans : public CKWDialog {
  Q_OBJECT
 public:
  CPageRotTrans(ICogoHost& host, QWidget* parent = nullptr);
  /// The points chosen in the coordinate database's grid. The first time the page only takes them; later,
  /// while it still holds points, it asks whether to start again, and on yes clears its points and values.
  /// False when the user kept the earlier points.
  bool SetSourceGrid(const QStringList& chosenNames);
  [[nodiscard]] const QStringList& ChosenNames() const { return m_names; }
  /// Apply without the question, for tests: moves the chosen points; the number moved, or -1.
  int Apply(bool ask);
  [[nodiscard]] QString Summary() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  /// The transform the fields give; a failure when one doesn't read.
  cogo::Failure ReadTransform(cogo::Transform& transform) const;
  void ClearValues();
  void Refresh();

  ICogoHost& m_host;
  QStringList m_names;
  bool m_holdsData = false;
  CStaticEx* m_count = nullptr;
  CEditEx* m_pivot = nullptr;
  CEditEx* m_pivotNorth = nullptr;
  CEditEx* m_pivotEast = nullptr;
  CEditEx* m_rotation = nullptr;
  CEditEx* m_scale = nullptr;
  CEditEx* m_shiftNorth = nullptr;
  CEditEx* m_shiftEast = nullptr;
  /// The rotation, kept as typed, shown in the new unit when the angle unit changes.
  CDirectionFields m_angles;
};

class CCalculatorDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// The keys' command ids.
  enum Key : int { kFirstKey = 3000 };
  explicit CCalculatorDlg(QWidget* parent = nullptr);

  /// The entry it starts with, and how it was opened: 0 on its own (its OK button closes it), 1 for a field
  /// that takes the result (OK hands it over).
  void SetInitialText(const QString& text) { m_initial = text; }
  void SetMode(int mode);
  /// After a run: the result text; empty when cancelled or when nothing was worked out.
  [[nodiscard]] const QString& GetResult() const { return m_result; }

  /// A key pressed (its caption's part of the expression, or = , C and the back step).
  void PressKey(const QString& key);
  [[nodiscard]] QString EntryText() const;
  [[nodiscard]] QString DisplayText() const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateKey(QKeyEvent& key) override;

 private:
  /// Works the entry out: true with the value shown, false with the reason shown.
  bool Evaluate();
  QString m_initial;
  int m_mode = 0;
  QString m_result;
  CEditEx* m_entry = nullptr;
  QLabel* m_display = nullptr;
  QWidget* m_keys = nullptr;
};
