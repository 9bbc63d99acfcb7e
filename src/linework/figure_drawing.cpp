// Figures drawn into the map model: each in the layer of its code, the active figure as an overlay.

#include "landxml/point_texts.h"
#include "linework/figures.h"

namespace {

bool IsArcMiddle(int kind) { return kind >= 1 && kind <= 3; }

enum class VertexBitmap : int {
  LastHd = 3174,
  Last = 346,
  ArcCentreHd = 3182,
  ArcCentre = 1978,
  ArcPointHd = 3180,
  ArcPoint = 1972,
  CurveHd = 3181,
  Curve = 1975,
  OtherHd = 3179,
  Other = 1969,
};

}  // namespace

void CFigures::SetGraphics(QLMModel* model, Key segment, std::uintptr_t groupTag) {
  m_model = model;
  m_segment = segment;
  m_groupTag = groupTag;
  m_layers.clear();
}

Key CFigures::LayerFor(linear_info* figure) {
  scene::Scene& scene = m_model->GetScene();
  FEATURE_CONTROL* feature = figure->feature;
  const QString noCodeName = CLoadStr(text::NoDescription);
  const QString code = feature ? feature->code : QString();
  const bool noCode = code.isEmpty() || code == QLatin1String(" ") || code == noCodeName;
  const QString name = noCode ? noCodeName : code;
  const FEATURE_CONTROL* styled = noCode ? m_features.FindFeature(QString()) : feature;
  const Key style = styled ? static_cast<Key>(styled->style) : 0;
  if (const auto found = m_layers.find(name); found != m_layers.end() && scene.IsSegment(found->second))
    return found->second;
  if (scene.OpenByKey(m_segment) == scene::kFailed) return scene::kFailed;
  const Key layer = scene.OpenSegment(QString());
  if (layer != scene::kFailed) {
    if (scene.StylesOf(layer).empty() && style > 0 && scene.IsSegment(style)) scene.Style(style);
    // A code whose layer is hidden draws its first figure hidden, as its points are.
    if (!noCode && feature && !feature->layerVisible)
      scene.SetVisibility(QStringLiteral("markers=off, lines=off, text=off"));
    scene.Close();
    m_layers[name] = layer;
    if (!noCode && feature) feature->figureSegment = layer;
  }
  scene.Close();
  return layer;
}

Key CFigures::DrawOne(segment_pnt* start, int* sense, segment_pnt** end) {
  segment_pnt* n = start->next();
  segment_pnt* e = n->next();
  *end = n;
  switch (n->kind) {
    case 1:
    case 2:
      if (!e) return m_model->InkLine(&start->pnt, &n->pnt, 1);
      *end = e;
      return m_model->DrawFigureArc(start, sense);
    case 3:
      if (!e) return m_model->InkLine(&start->pnt, &n->pnt, 1);
      *end = e;
      return m_model->DrawFigureArcThroughPoint(start, sense);
    case 6: {
      // The run ends where the model's curve ends: at the first vertex past the start's neighbour that is
      // no curve vertex or has no next.
      segment_pnt* h = e;
      if (h)
        while (h->next() && h->kind == 6) h = h->next();
      *end = h ? h : n;
      return m_model->DrawFigureSpline(start);
    }
    default:
      return m_model->InkLine(&start->pnt, &n->pnt, 1);
  }
}

void CFigures::DrawFrom(segment_pnt* s, bool recordKeys, bool arrows) {
  scene::Scene& scene = m_model->GetScene();
  while (s && s->next()) {
    if (recordKeys) ClearGraphics(s);
    segment_pnt* end = GetSegmentEndVertex(s);
    const bool last = !end || !end->next();
    const int nextKind = s->next()->kind;
    const bool arrow = arrows && last && nextKind != 6;
    if (arrow) scene.OpenSegment(QString());
    int sense = 0;
    segment_pnt* after = nullptr;
    const Key key = DrawOne(s, &sense, &after);
    if (arrow) {
      const bool arc = IsArcMiddle(nextKind) && end;
      scene.SetCallback(!arc ? QStringLiteral("draw dc polyline = arrow_line")
                             : (sense == 1 ? QStringLiteral("draw dc polyline = arrow_ccw")
                                           : QStringLiteral("draw dc polyline = arrow_cw")));
      scene.Close();
    }
    if (recordKeys) {
      SetSegmentKey(s, key);
      if (nextKind == 6)
        for (segment_pnt* v = s->next(); v && v != after; v = v->next()) {
          if (v->segmentKey && v->segmentKey != key) ClearGraphics(v);
          v->segmentKey = v->next() ? key : 0;
        }
    }
    s = after;
  }
}

void CFigures::DrawFigure(linear_info* figure, Key key, bool arrows) {
  if (!figure || !m_model || figure->vertices.empty()) return;
  scene::Scene& scene = m_model->GetScene();
  if (m_points)
    for (auto& vertex : figure->vertices)
      if (vertex.pnt.element)
        if (const auto stored = m_points->FindPoint(vertex.pnt.name)) vertex.pnt = *stored;
  const Key target = key ? key : LayerFor(figure);
  if (target == scene::kFailed || scene.OpenByKey(target) == scene::kFailed) return;
  if (!key) scene.SetUserValue(target, 0, m_groupTag);
  DrawFrom(&figure->vertices.front(), key == 0, arrows);
  scene.Close();
}

void CFigures::DrawTail(linear_info* figure) {
  if (!figure || !m_model) return;
  segment_pnt* last = figure->lastVertex();
  segment_pnt* p = last ? last->prev() : nullptr;
  if (!p) return;
  // Only the segment that the new vertex ends (or the curve run it extends) is drawn again.
  segment_pnt* s = p;
  if (last->kind == 6 || p->kind == 6) {
    while (s->prev() && s->kind == 6) s = s->prev();
  } else if (!IsArcMiddle(last->kind) && IsArcMiddle(p->kind) && p->prev()) {
    s = p->prev();
  }
  const Key layer = LayerFor(figure);
  scene::Scene& scene = m_model->GetScene();
  if (layer == scene::kFailed || scene.OpenByKey(layer) == scene::kFailed) return;
  DrawFrom(s, true, false);
  scene.Close();
}

void CFigures::DrawSegment(segment_pnt* vertex, Key key, bool arrows) {
  if (!m_model || !vertex || !vertex->next()) return;
  scene::Scene& scene = m_model->GetScene();
  if (scene.OpenByKey(key) == scene::kFailed) return;
  const int nextKind = vertex->next()->kind;
  if (arrows) scene.OpenSegment(QString());
  int sense = 0;
  segment_pnt* after = nullptr;
  DrawOne(vertex, &sense, &after);
  if (arrows) {
    const bool arc = IsArcMiddle(nextKind) && vertex->next()->next();
    scene.SetCallback(!arc ? QStringLiteral("draw dc polyline = arrow_line")
                           : (sense == 1 ? QStringLiteral("draw dc polyline = arrow_ccw")
                                         : QStringLiteral("draw dc polyline = arrow_cw")));
    scene.Close();
  }
  scene.Close();
}

void CFigures::ShowActiveFigure(segment_pnt* vertex) {
  if (!m_model || !m_host->HasMapView()) return;
  scene::Scene& scene = m_model->GetScene();
  if (scene.OpenByKey(m_model->SceneSegment()) == scene::kFailed) return;
  scene.OpenSubsegment(QStringLiteral("workarea"));
  const Key overlay = scene.OpenSubsegment(QStringLiteral("activefig"));
  scene.Close();
  linear_info* figure = vertex ? vertex->figure : nullptr;
  // With no figure to show and none shown the map stays as it is, and its picture need not be drawn anew.
  const bool shown = !scene.Contents(overlay, scene::Filter::Parse(QStringLiteral("everything"))).empty();
  if (figure || shown) {
    scene.Delete(overlay);  // emptied: made again below
    scene.OpenSubsegment(QStringLiteral("activefig"));
  } else {
    scene.OpenByKey(overlay);
  }
  if (figure) {
    scene.SetColourByIndex(QStringLiteral("geometry"), 8);
    scene.SetLinePattern(QStringLiteral("----"));
    scene.SetLineWeight(2);
    scene.SetMarkerSize(2);
    scene.SetVisibility(QStringLiteral("lines=on,markers=on"));
    for (segment_pnt* s = figure->firstVertex(); s && s->next();) {
      scene.OpenSegment(QString());
      int sense = 0;
      segment_pnt* after = nullptr;
      DrawOne(s, &sense, &after);
      // The given segment stands out; a curve run is drawn as one curve, so the run that holds it does.
      for (const segment_pnt* v = s; v && v != after; v = v->next())
        if (v == vertex) scene.SetColourByIndex(QStringLiteral("geometry"), 5);
      scene.Close();
      s = after;
    }
  }
  scene.Close();
  scene.Close();
  scene.Close();

  for (int layer : {6, 11, 12, 13}) m_model->ClearBitmapMarkers(layer);
  if (figure) {
    const bool hd = m_legacyBitmaps;
    for (const auto& v : figure->vertices) {
      int layer = 11;
      VertexBitmap bitmap = hd ? VertexBitmap::OtherHd : VertexBitmap::Other;
      if (&v == figure->lastVertex() && figure == m_activeFigure) {
        layer = 6;
        bitmap = hd ? VertexBitmap::LastHd : VertexBitmap::Last;
      } else if (v.kind == 1 || v.kind == 2) {
        layer = 12;
        bitmap = hd ? VertexBitmap::ArcCentreHd : VertexBitmap::ArcCentre;
      } else if (v.kind == 3) {
        layer = 12;
        bitmap = hd ? VertexBitmap::ArcPointHd : VertexBitmap::ArcPoint;
      } else if (v.kind == 6) {
        layer = 13;
        bitmap = hd ? VertexBitmap::CurveHd : VertexBitmap::Curve;
      }
      m_model->InsertBitmapMarker(&v.pnt, static_cast<int>(bitmap), layer, 0, nullptr, 1);
    }
  }
  m_host->UpdateMap();
}
