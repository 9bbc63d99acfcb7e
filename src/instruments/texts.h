#pragma once
/// Texts of the instrument port and the total-station driver.
#include "platform/base/text.h"

namespace text {
inline constexpr Text TraceStarted{27087,
                                   "The instrument link is traced into the trace file. Switch TraceLog off in the "
                                   "settings when you no longer need it."};
inline constexpr Text BluetoothSearchFailed{
    27089, "The Bluetooth search failed. Check that Bluetooth is switched on, then search again."};
inline constexpr Text BluetoothNotOpened{34911,
                                         "The Bluetooth link to the instrument could not be opened. Check that the "
                                         "instrument is on and paired, then connect again."};
inline constexpr Text ExpansionUartOff{
    15808,
    "The expansion slot's serial line could not be switched on. Take the module out, put it back and connect again."};
inline constexpr Text ExpansionUartUnreadable{
    15809,
    "The expansion slot's serial line can't be read on this handheld. Choose another radio link in the profile."};
inline constexpr Text MakeAldmark{25525, "Aldmark"};
inline constexpr Text MakeBrisko{25524, "Brisko"};
inline constexpr Text MakeHalden{25526, "Halden"};
inline constexpr Text MakeOrdvik{25527, "Ordvik"};
inline constexpr Text MakeTennik{25528, "Tennik"};
inline constexpr Text MakeWendl{25529, "Wendl"};
inline constexpr Text MakePylvar{25530, "Pylvar"};
inline constexpr Text MakeCorvane{25531, "Corvane"};
inline constexpr Text MakeOstrel{25532, "Ostrel"};
inline constexpr Text MakeImpara{25540, "Impara"};
inline constexpr Text MakeTrel{25545, "Trel"};
inline constexpr Text MakeVennor{25546, "Vennor"};
inline constexpr Text MakeQuarto{25547, "Quarto"};
inline constexpr Text MakeLaserMeter{15563, "Laser distance meters"};
}  // namespace text
