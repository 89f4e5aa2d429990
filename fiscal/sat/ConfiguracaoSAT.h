#pragma once
// The terminal's SAT / MF-e settings as process-wide values, and the work
// folders of the SAT documents. The program loads them at start and the
// settings screen again before it sets its own SAT component up; the fiscal
// emission of sales reads them to configure its component.
//
// The values come from configuracao.ini [GERAL] (secrets through the secret
// getter). The older program loaded them only while its older XML store
// existed; here the keys are read wherever they are kept today.
#include <QString>

#include "fiscal/sat/Rede.h"

namespace vvnSAT {

class TVUVeDiviveviri;

struct ConfiguracaoSATProcesso {
  QString CaminhoSistema;          // the program's folder (trailing separator)
  QString ArquivoConfiguracaoXML;  // CONF\CONFIGURACAO.XML of the older settings store
  QString PastaVendaSAT;         // received sale documents (trailing separator)
  QString PastaCancelamentoSAT;  // received cancellations
  QString PastaLogSAT;           // the fiscal emission's SAT log
  QString PastaLogVuve;          // the device components' logs
  QString NumeroSerieSAT;        // learnt by the fiscal emission from the device
  QString SATCNPJSwHouse;        // EDSWHCNPJ
  QString SATCaminhoDLL;         // EDCAMINHODLLSAT
  QString SATVersaoLayout;       // EDSATVERSAOLAYOUT, as typed
  int SATTipoSistema = 0;        // RGTIPOSISSAT: 0 SAT, 1 MF-e
  QString SATCodigoAtivacao;     // EDSATCODATIVACAO
  QString SATAssinaturaSWH;      // EDASSSWH
  int SATRedeTipoInter = 0;
  QString SATRedeSSID;
  int SATRedeSeg = 0;
  QString SATRedeCodigo;
  int SATRedeTipoLan = 0;
  QString SATRedeIP, SATRedeMask, SATRedeGW, SATRedeDNS1, SATRedeDNS2;
  QString SATRedeUsuario, SATRedeSenha;
  int SATRedeProxy = 0;
  QString SATRedeProxyIP;
  int SATRedeProxyPorta = 0;
  QString SATRedeProxyUser, SATRedeProxySenha;
  // The MF-e middleware's folders (trailing separator) and time-out in seconds.
  QString MFEPastaInput;   // EDMFEINPUT; default the program folder's Diviveviri/Input
  QString MFEPastaOutput;  // EDMFEOUTPUT; default Diviveviri/Output
  int MFETimeout = 30;     // EDMFETIMEOUT; 30 when empty or not a positive number
  // EDMFECHAVEVALIDADOR, the payment validator's fixed access key, is loaded
  // into DefinirChaveAcessoValidadorFixa (VFPe.h); empty matches no key.
};

// The values of this process (GUI thread).
ConfiguracaoSATProcesso& ConfiguracaoSAT();

// The program's start: empties the serial number, sets the program's folder,
// the older store's file and the components' log folder, then loads the rest
// (CarregarConfiguracaoSAT).
void IniciarConfiguracaoSAT();
// Reads the keys into ConfiguracaoSAT(), sets the folders by the system type
// (1, MF-e: MFE\MFEVenda, MFE\MFECancelamento, Log\MFE; otherwise CFeVenda,
// CFeCanc, Log\SAT, under the program's folder) and creates them (CriarPastasSAT).
void CarregarConfiguracaoSAT();
// Creates the log, sale, cancellation and component-log folders, in this
// order; when one cannot be made, the folder's message, then a warning with
// the failure's text, and false. Each value then ends with a separator.
bool CriarPastasSAT();

// A middleware folder as the settings hold it, on this computer: empty gives
// the default below the program folder; a relative path or one with a drive
// letter ("C:\\Diviveviri\\Input\\") is taken below the program folder, any
// letter case; the result ends with a separator.
QString PastaDiviveviri(const QString& valor, const QString& padrao);

// The process's middleware folders and time-out onto a middleware component.
void ConfigurarDiviveviri(TVUVeDiviveviri& mfe);

// A layout version as typed ("00.07"), read with a decimal point or a comma,
// whatever this computer's decimal separator; 0.09 when it is not a number.
double VersaoLayoutSAT(const QString& texto);

// The device's network settings as the terminal keeps them (interface, Wi-Fi,
// LAN, PPPoE and proxy); codes outside their tables read as the first value.
vvnRede::TRede RedeDaConfiguracaoSAT(const ConfiguracaoSATProcesso& c);

}  // namespace vvnSAT
