#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"

namespace {

struct ReturnCodeText {
  int code;
  Text text;
};

// The published return codes of the command protocol, in the order of their text ids.
const ReturnCodeText kReturnCodes[] = {
    {0, text::ReturnCode0},         {1, text::ReturnCode1},         {2, text::ReturnCode2},
    {3, text::ReturnCode3},         {4, text::ReturnCode4},         {5, text::ReturnCode5},
    {6, text::ReturnCode6},         {7, text::ReturnCode7},         {8, text::ReturnCode8},
    {9, text::ReturnCode9},         {10, text::ReturnCode10},       {12, text::ReturnCode12},
    {13, text::ReturnCode13},       {14, text::ReturnCode14},       {15, text::ReturnCode15},
    {16, text::ReturnCode16},       {17, text::ReturnCode17},       {18, text::ReturnCode18},
    {20, text::ReturnCode20},       {21, text::ReturnCode21},       {22, text::ReturnCode22},
    {23, text::ReturnCode23},       {24, text::ReturnCode24},       {25, text::ReturnCode25},
    {26, text::ReturnCode26},       {27, text::ReturnCode27},       {28, text::ReturnCode28},
    {29, text::ReturnCode29},       {257, text::ReturnCode257},     {258, text::ReturnCode258},
    {259, text::ReturnCode259},     {260, text::ReturnCode260},     {261, text::ReturnCode261},
    {266, text::ReturnCode266},     {267, text::ReturnCode267},     {268, text::ReturnCode268},
    {269, text::ReturnCode269},     {270, text::ReturnCode270},     {271, text::ReturnCode271},
    {272, text::ReturnCode272},     {273, text::ReturnCode273},     {274, text::ReturnCode274},
    {275, text::ReturnCode275},     {276, text::ReturnCode276},     {277, text::ReturnCode277},
    {278, text::ReturnCode278},     {279, text::ReturnCode279},     {280, text::ReturnCode280},
    {300, text::ReturnCode300},     {301, text::ReturnCode301},     {302, text::ReturnCode302},
    {303, text::ReturnCode303},     {304, text::ReturnCode304},     {305, text::ReturnCode305},
    {306, text::ReturnCode306},     {307, text::ReturnCode307},     {308, text::ReturnCode308},
    {309, text::ReturnCode309},     {316, text::ReturnCode316},     {317, text::ReturnCode317},
    {326, text::ReturnCode326},     {327, text::ReturnCode327},     {328, text::ReturnCode328},
    {329, text::ReturnCode329},     {330, text::ReturnCode330},     {331, text::ReturnCode331},
    {512, text::ReturnCode512},     {513, text::ReturnCode513},     {514, text::ReturnCode514},
    {515, text::ReturnCode515},     {516, text::ReturnCode516},     {517, text::ReturnCode517},
    {518, text::ReturnCode518},     {519, text::ReturnCode519},     {522, text::ReturnCode522},
    {523, text::ReturnCode523},     {524, text::ReturnCode524},     {525, text::ReturnCode525},
    {526, text::ReturnCode526},     {527, text::ReturnCode527},     {528, text::ReturnCode528},
    {529, text::ReturnCode529},     {530, text::ReturnCode530},     {531, text::ReturnCode531},
    {532, text::ReturnCode532},     {533, text::ReturnCode533},     {534, text::ReturnCode534},
    {535, text::ReturnCode535},     {536, text::ReturnCode536},     {537, text::ReturnCode537},
    {538, text::ReturnCode538},     {539, text::ReturnCode539},     {769, text::ReturnCode769},
    {770, text::ReturnCode770},     {771, text::ReturnCode771},     {772, text::ReturnCode772},
    {773, text::ReturnCode773},     {774, text::ReturnCode774},     {775, text::ReturnCode775},
    {776, text::ReturnCode776},     {777, text::ReturnCode777},     {778, text::ReturnCode778},
    {779, text::ReturnCode779},     {780, text::ReturnCode780},     {781, text::ReturnCode781},
    {782, text::ReturnCode782},     {783, text::ReturnCode783},     {784, text::ReturnCode784},
    {785, text::ReturnCode785},     {786, text::ReturnCode786},     {787, text::ReturnCode787},
    {788, text::ReturnCode788},     {789, text::ReturnCode789},     {790, text::ReturnCode790},
    {791, text::ReturnCode791},     {798, text::ReturnCode798},     {799, text::ReturnCode799},
    {800, text::ReturnCode800},     {801, text::ReturnCode801},     {802, text::ReturnCode802},
    {803, text::ReturnCode803},     {804, text::ReturnCode804},     {808, text::ReturnCode808},
    {818, text::ReturnCode818},     {819, text::ReturnCode819},     {820, text::ReturnCode820},
    {821, text::ReturnCode821},     {822, text::ReturnCode822},     {823, text::ReturnCode823},
    {824, text::ReturnCode824},     {825, text::ReturnCode825},     {826, text::ReturnCode826},
    {1283, text::ReturnCode1283},   {1284, text::ReturnCode1284},   {1285, text::ReturnCode1285},
    {1288, text::ReturnCode1288},   {1289, text::ReturnCode1289},   {1290, text::ReturnCode1290},
    {1291, text::ReturnCode1291},   {1292, text::ReturnCode1292},   {1293, text::ReturnCode1293},
    {1294, text::ReturnCode1294},   {1792, text::ReturnCode1792},   {1793, text::ReturnCode1793},
    {1794, text::ReturnCode1794},   {1795, text::ReturnCode1795},   {1796, text::ReturnCode1796},
    {1797, text::ReturnCode1797},   {1798, text::ReturnCode1798},   {1799, text::ReturnCode1799},
    {1800, text::ReturnCode1800},   {1801, text::ReturnCode1801},   {1802, text::ReturnCode1802},
    {1803, text::ReturnCode1803},   {2305, text::ReturnCode2305},   {2306, text::ReturnCode2306},
    {2307, text::ReturnCode2307},   {2308, text::ReturnCode2308},   {2309, text::ReturnCode2309},
    {2310, text::ReturnCode2310},   {2311, text::ReturnCode2311},   {2312, text::ReturnCode2312},
    {2313, text::ReturnCode2313},   {2314, text::ReturnCode2314},   {2315, text::ReturnCode2315},
    {2316, text::ReturnCode2316},   {2317, text::ReturnCode2317},   {2318, text::ReturnCode2318},
    {2319, text::ReturnCode2319},   {2320, text::ReturnCode2320},   {2321, text::ReturnCode2321},
    {3072, text::ReturnCode3072},   {3073, text::ReturnCode3073},   {3074, text::ReturnCode3074},
    {3075, text::ReturnCode3075},   {3076, text::ReturnCode3076},   {3077, text::ReturnCode3077},
    {3078, text::ReturnCode3078},   {3079, text::ReturnCode3079},   {3080, text::ReturnCode3080},
    {3081, text::ReturnCode3081},   {3082, text::ReturnCode3082},   {3083, text::ReturnCode3083},
    {3085, text::ReturnCode3085},   {3086, text::ReturnCode3086},   {3087, text::ReturnCode3087},
    {3090, text::ReturnCode3090},   {3093, text::ReturnCode3093},   {3094, text::ReturnCode3094},
    {3095, text::ReturnCode3095},   {3099, text::ReturnCode3099},   {3100, text::ReturnCode3100},
    {3101, text::ReturnCode3101},   {3102, text::ReturnCode3102},   {3103, text::ReturnCode3103},
    {3104, text::ReturnCode3104},   {3105, text::ReturnCode3105},   {3106, text::ReturnCode3106},
    {3107, text::ReturnCode3107},   {3108, text::ReturnCode3108},   {3109, text::ReturnCode3109},
    {3110, text::ReturnCode3110},   {8704, text::ReturnCode8704},   {8705, text::ReturnCode8705},
    {8706, text::ReturnCode8706},   {8707, text::ReturnCode8707},   {8708, text::ReturnCode8708},
    {8709, text::ReturnCode8709},   {8710, text::ReturnCode8710},   {8711, text::ReturnCode8711},
    {8712, text::ReturnCode8712},   {8713, text::ReturnCode8713},   {8714, text::ReturnCode8714},
    {8715, text::ReturnCode8715},   {8716, text::ReturnCode8716},   {8717, text::ReturnCode8717},
    {8718, text::ReturnCode8718},   {8719, text::ReturnCode8719},   {8720, text::ReturnCode8720},
    {8721, text::ReturnCode8721},   {8722, text::ReturnCode8722},   {12544, text::ReturnCode12544},
    {13056, text::ReturnCode13056}, {13057, text::ReturnCode13057}, {13058, text::ReturnCode13058},
    {13059, text::ReturnCode13059}, {13060, text::ReturnCode13060},
};

}  // namespace

int T2::GetStatusDetailText(std::uint32_t modelCode, int detail, QString& text) {
  if (FamilyOf(modelCode) == T2Family::GeoCom) {
    for (const ReturnCodeText& entry : kReturnCodes)
      if (entry.code == detail) {
        text = CLoadStr(entry.text);
        return 1;
      }
    return 0;
  }
  if (modelCode == 0x100002) {
    const Text reasons[] = {text::Reason1, text::Reason2, text::Reason3, text::Reason4};
    if (detail < 1 || detail > 4) return 0;
    text = CLoadStr(reasons[detail - 1]);
    return 1;
  }
  return 0;
}

int T2::DispatchReply(QByteArray frame, int length, int radio) {
  switch (FamilyOf(m_model.code)) {
    case T2Family::GeoCom:
      return ParseGeoComReply(frame);
    case T2Family::Gsi:
      return ParseGsiReply(frame);
    case T2Family::Gsi8:
      return ParseGsi8Reply(frame);
    case T2Family::Disto:
      return ParseDistoReply(frame);
    case T2Family::StarRobotic:
      return ParseStarRoboticReply(frame, length);
    case T2Family::SlashC:
      return ParseSlashCReply(frame, length);
    case T2Family::SlashD:
      return ParseSlashDReply(frame, length);
    case T2Family::ControlChar:
      return ParseControlCharReply(frame);
    case T2Family::Trigger:
      return ParseTriggerReply(frame, length);
    case T2Family::EotRobotic:
      return ParseEotRoboticReply(frame);
    case T2Family::EotLine:
      return ParseEotLineReply(frame);
    case T2Family::EtxRobotic:
      return ParseEtxRoboticReply(frame, radio);
    case T2Family::Etx:
      return ParseEtxReply(frame);
    case T2Family::EtxLine:
      return ParseEtxLineReply(frame, length);
    case T2Family::Letter:
      return ParseLetterReply(frame, length);
    case T2Family::Soh:
      return ParseSohReply(frame);
    case T2Family::Elta:
      return ParseEltaReply(frame);
    case T2Family::Pltit:
      return ParsePltitReply(frame);
    default:
      return 0;
  }
}

int T2::GetErrorText(int status, int reason, int detail, QString* text, int* messageStyle) const {
  if (reason == 0 || !text) return 0;
  auto withDetail = [&](const Text& plain) {
    QString detailed;
    *text = detail != 0 && GetStatusDetailText(m_model.code, detail, detailed) ? detailed : CLoadStr(plain);
  };
  switch (status) {
    case kStatusNoDistance:
      withDetail(text::ErrorNoDistance);
      break;
    case kStatusOutOfLimits:
      *text = CLoadStr(text::ErrorOutOfLimits);
      break;
    case kStatus256:
      *text = CLoadStr(text::Error256);
      break;
    case kStatusOutOfLevel:
      *text = CLoadStr(text::ErrorOutOfLevel);
      break;
    case kStatus8192:
      if (GetModelCode() == 0x20000001) {
        *text = CLoadStr(text::ErrorLaserNotReady);
        if (messageStyle) *messageStyle = 10;
      } else {
        *text = CLoadStr(text::Error8192);
      }
      break;
    case kStatusNoReply:
      *text = CLoadStr(text::ErrorNoReply);
      break;
    case kStatusEdmModeNotTaken:
    case kStatusPrismConstantNotTaken: {
      QString refused;
      const QString mode = GetEdmModeName(m_profile.edmModeIndex);
      if (status == kStatusPrismConstantNotTaken)
        *text = CLoadStr(text::PrismConstantNotTaken);
      else
        *text = mode.isEmpty() ? CLoadStr(text::NoEdmModeForTarget) : QSprintf(text::EdmModeNotTaken, mode);
      if (detail != 0 && GetStatusDetailText(m_model.code, detail, refused)) *text += "\n" + refused;
      break;
    }
    default:
      if (reason == kStatusNoDistance) {
        *text = CLoadStr(text::ErrorMeasureFailed);
      } else if (reason == kStatusNoTarget) {
        *text = CLoadStr(text::ErrorNoTarget);
      } else if (reason == kStatus0x4000) {
        *text = CLoadStr(text::Error0x4000);
        if (messageStyle) *messageStyle = 11;
      } else {
        withDetail(text::ErrorOther);
      }
      break;
  }
  return 1;
}
