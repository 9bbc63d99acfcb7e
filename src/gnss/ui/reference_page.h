#pragma once

/// The quality limits of a reference (base) receiver: its elevation mask, the fewest satellites and the
/// largest PDOP. A reference profile keeps them in its first tolerance mode. Each value goes into the working
/// profile when its field is left; OK checks the three and names the first one to correct.

#include "ui/dialog.h"

class CEditEx;
class CGPSConfig;

class CPageGPSCfgRef : public CKWDialog {
  Q_OBJECT

 public:
  explicit CPageGPSCfgRef(CGPSConfig& config, QWidget* parent = nullptr);

  [[nodiscard]] CEditEx* MaskField() const { return m_mask; }
  [[nodiscard]] CEditEx* PdopField() const { return m_pdop; }
  [[nodiscard]] CEditEx* SatellitesField() const { return m_satellites; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void OnFieldLeft();

  CGPSConfig& m_config;
  CEditEx* m_mask = nullptr;
  CEditEx* m_pdop = nullptr;
  CEditEx* m_satellites = nullptr;
};
