// Fixed tables of the dialog editor: the grid's column headers and the module message files
// that line descriptions look up, in the order of their kinds.
#pragma once

#include <array>
#include <string_view>

namespace parleyer {

inline constexpr std::array<std::string_view, 7> ColumnHeaders = {
    "{N}", "{Text}", "{G}", "{I}", "{Test}", "{R}", "{Result}"};

inline constexpr std::array<std::string_view, 9> MesFiles = {
    "mes\\gamearea.mes",     "oemes\\oname.mes",        "mes\\game_rd_npc_m2m.mes",
    "mes\\gamequestlog.mes", "mes\\gamereplog.mes",     "mes\\StoryState.mes",
    "semes\\globalflags.mes", "semes\\globalvars.mes",  "semes\\pcvars.mes"};

// Grid columns of a row.
enum Column { ColN = 0, ColText, ColG, ColI, ColTest, ColR, ColResult, ColComment, ColumnCount };

} // namespace parleyer
