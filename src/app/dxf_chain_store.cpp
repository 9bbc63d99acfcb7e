#include "app/dxf_chain_store.h"

#include "app/application.h"
#include "app/document.h"
#include "app/linework_host.h"

#include "data/point_store.h"
#include "linework/feature_list.h"
#include "linework/figures.h"

QString CDxfChainStore::CurrentFeatureCode() const { return m_app.Linework().TopoDescription(); }

QString CDxfChainStore::StoreImportedPoint(const Pnt& point, const QString& note) {
  Pnt stored = point;
  if (m_app.GetPointStore().StoreImportedPoint(stored, &note) != 1 || stored.name.isEmpty()) return {};
  m_stored[stored.name] = stored;
  return stored.name;
}

void CDxfChainStore::AddFigurePoint(const QString& code, const QString& pointName, int command) {
  CFigures* figures = m_app.Linework().Figures();
  const auto found = m_stored.find(pointName);
  if (!figures || found == m_stored.end()) return;
  FEATURE_CONTROL* feature = fcf_findFeat(m_app.GetDocument().GetFeatureLibrary().Features(), code);
  if (linear_info* figure = figures->AddPoint(found->second, static_cast<LineworkCommand>(command), feature, m_figure))
    m_figure = figure;
}

void CDxfChainStore::CloseFigure() {
  if (CFigures* figures = m_app.Linework().Figures()) figures->SetFigureOpen(m_figure, false);
}
