#pragma once

#include "linework/figures.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

/// Stored points by name, as the point store would give them.
class FakePoints : public IFigurePoints {
 public:
  void Add(const QString& name, double e, double n, double z = kUndefined) {
    Pnt p;
    p.name = name;
    p.easting = e;
    p.northing = n;
    p.elevation = z;
    p.element = static_cast<ElementId>(++m_next);
    p.source = PntSource::MainGroup;
    m_points[name] = p;
  }
  void Remove(const QString& name) { m_points.remove(name); }
  [[nodiscard]] Pnt Get(const QString& name) const { return m_points.value(name); }
  std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = m_points.find(name);
    if (found == m_points.end()) return std::nullopt;
    return *found;
  }
  void SetPointGeometry(const QString& name, int value) override { geometry[name] = value; }
  QMap<QString, int> geometry;

 private:
  QMap<QString, Pnt> m_points;
  int m_next = 0;
};

/// Records every message and answers every question with the scripted answer.
class RecordingPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& title) override { told << title + u'|' + message; }
  bool Ask(const QString& question, const QString& title) override {
    asked << title + u'|' + question;
    return answer;
  }
  QStringList told, asked;
  bool answer = true;
};

/// The names of a figure's vertices with their kinds, as "1 2 3:1 4".
inline std::string Describe(const linear_info* figure) {
  QStringList parts;
  for (const auto& v : figure->vertices)
    parts << (v.kind ? QStringLiteral("%1:%2").arg(v.pnt.name).arg(v.kind) : v.pnt.name);
  return parts.join(u' ').toStdString();
}

/// Every figure, by id, as the table holds them or as memory does.
inline std::vector<std::string> DescribeAll(const CFigures& figures) {
  std::vector<std::string> all;
  for (linear_info* f = figures.GetFirstFigure(); f; f = figures.GetNextFigure(f))
    all.push_back(QStringLiteral("%1 %2 #%3 f%4: ")
                      .arg(f->id)
                      .arg(f->feature ? f->feature->code : QString())
                      .arg(f->codeNumber)
                      .arg(f->finished)
                      .toStdString() +
                  Describe(f));
  std::sort(all.begin(), all.end());
  return all;
}
