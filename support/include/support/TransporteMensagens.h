// The messages of a voucher run across its layout prints: a layout print empties the calling report's message
// list, so the run keeps what the list holds before each print and lists it again at the end.
#pragma once

#include <string>
#include <vector>

#include "host/PrintFrameLib.h"

namespace support {

class TTransporteMensagens {
public:
  // Keeps the text and kind of each entry whose text is not kept yet (texts compared without regard to case).
  void Guardar(const host::printframe::TnFraListaMensagem& lista);
  // Shows the list and adds each kept entry again, in kept order, unless the list already holds its text; with
  // nothing kept the list is hidden again.
  void Restaurar(host::printframe::TnFraListaMensagem& lista) const;
  void Limpar() noexcept;

private:
  std::vector<std::string> textos_;
  std::vector<std::string> tipos_;  // the kinds, as decimal text
};

}  // namespace support
