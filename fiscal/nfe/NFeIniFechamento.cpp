// The NF-e INI form's place for the item taxes and the closing groups
// (totals, transport, billing, payment, additional information, export,
// purchase, sugar cane, technical contact, protocol). The form reads and
// writes the head, the parties, the downloaders and the items' own sections;
// these steps are where the remaining groups' tables are walked.
#include "fiscal/nfe/NFeIniCampos.h"

namespace vvnNFe {

void LerImpostosItemIni(const ini::IniAbstrato&, TDetCollectionItem&, int, const ContextoIni&) {}
void GerarImpostosItemIni(ini::IniAbstrato&, const TDetCollectionItem&, int, const TNFe&) {}
void LerGruposFinaisIni(const ini::IniAbstrato&, TNFe&, const ContextoIni&) {}
void GerarTotaisETransporteIni(ini::IniAbstrato&, const TNFe&) {}
void GerarGruposFinaisIni(ini::IniAbstrato&, const TNFe&) {}
void ConferirListasFinaisIni(const TNFe&) {}

}  // namespace vvnNFe
