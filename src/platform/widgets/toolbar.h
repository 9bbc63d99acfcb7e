#pragma once

/// The base of every control bar that docks round the map. A bar sizes itself with the program's scaling
/// and lays itself out again when the scale changes; like every screen it names a short help page.

#include <QWidget>

class CKWToolbar : public QWidget {
  Q_OBJECT
 public:
  explicit CKWToolbar(QWidget* parent = nullptr);

  /// Called when the program's scale changed: fonts and fixed sizes are set again. The base sets the
  /// theme's body font, the bar's minimum height of one tap target and its buttons' fonts.
  virtual void ApplyScaling();

  /// The edge that faces the map, where the bar draws its border: the upper edge of a bar at the bottom (the
  /// default), the lower of one at the top, the inner edge of one at a side. A bar that shows other bars
  /// inside it hands the edge on to them.
  virtual void SetBorderEdge(Qt::Edge edge);
  [[nodiscard]] Qt::Edge BorderEdge() const { return m_borderEdge; }

  /// The bar's help page, a bare name such as "Topo_Toolbar.htm"; the frame opens it from the help folder.
  void SetHelpTopic(const QString& page) { m_helpTopic = page; }
  [[nodiscard]] const QString& HelpTopic() const { return m_helpTopic; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_helpTopic;
  Qt::Edge m_borderEdge = Qt::TopEdge;
};
