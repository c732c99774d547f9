// Host side of the posting process: its registration among the host's modules.
#pragma once

namespace host::ledgercore {

// Registers the posting process "TnCtrDPContabilizacao" and the prepared modules "TnCtrDMLctoCtrCtb" and
// "TnCtrDMLctoCtrGer".
void RegisterPostingModules();

}  // namespace host::ledgercore
