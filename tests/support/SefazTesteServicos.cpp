// The SEFAZ stand-in's number-range voiding (inutNFe), taxpayer registry
// query (ConsCad) and NFC-e security-code administration (admCscNFCe). Each
// answer is made from its request, in the published answer layouts.
#include <QRegularExpression>
#include <memory>
#include <mutex>

#include "SefazTeste.h"

namespace kvtest {

namespace {

// Registers one handler per service, each reading the fields of its request and echoing them in
// the answer. There is no common state: inutilizacao() keeps a protocol counter and csc() a set of
// codes, both created by the call and shared with its handler alone, while cadastro() answers from
// a fixed list. Calling a method again therefore starts afresh. The handlers send their answers
// through soap(), which names the result element as the service needs.
const QByteArray kNS = "http://www.portalfiscal.inf.br/nfe";
const QByteArray kDh = "2026-12-19T10:00:05-03:00";

// `resultado` becomes the tag around the document, since the services don't share one name: the
// code administration uses admCscNFCeResult, and cadastro() takes it from the test.
RoteiroHttps soap(const QByteArray& servico, const QByteArray& resultado, const QByteArray& documento) {
  RoteiroHttps r;
  r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/soap+xml; charset=utf-8")));
  r.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" +
            resultado + " xmlns=\"" + kNS + "/wsdl/" + servico + "\">" + documento + "</" + resultado +
            "></soap:Body></soap:Envelope>";
  return r;
}

// The text of the first element of that name in the request (empty when none).
QByteArray campo(const QByteArray& texto, const char* tag) {
  // After the name only a space with attributes or the closing bracket may follow, so asking for
  // "IE" doesn't stop at a longer name such as IEST.
  const QRegularExpression re(QStringLiteral("<%1(?:\\s[^>]*)?>(.*?)</%1>").arg(QString::fromLatin1(tag)),
                              QRegularExpression::DotMatchesEverythingOption);
  return re.match(QString::fromUtf8(texto)).captured(1).toUtf8();
}

// Tells an element that is present but empty from one that is absent, which campo() can't. It sees
// only a tag without attributes.
bool tem(const QByteArray& texto, const char* tag) { return texto.contains("<" + QByteArray(tag) + ">"); }

QByteArray el(const char* tag, const QByteArray& valor) {
  return "<" + QByteArray(tag) + ">" + valor + "</" + QByteArray(tag) + ">";
}

// Takes the letters in either case, so "sp" and "SP" both give 35; letters not in the table give
// 0.
int codigoUF(const QByteArray& uf) {
  static const char* siglas[][2] = {{"AC", "12"}, {"AL", "27"}, {"AP", "16"}, {"AM", "13"}, {"BA", "29"}, {"CE", "23"},
                                    {"DF", "53"}, {"ES", "32"}, {"GO", "52"}, {"MA", "21"}, {"MT", "51"}, {"MS", "50"},
                                    {"MG", "31"}, {"PA", "15"}, {"PB", "25"}, {"PR", "41"}, {"PE", "26"}, {"PI", "22"},
                                    {"RJ", "33"}, {"RN", "24"}, {"RS", "43"}, {"RO", "11"}, {"RR", "14"}, {"SC", "42"},
                                    {"SP", "35"}, {"SE", "28"}, {"TO", "17"}};
  for (const auto& s : siglas)
    if (uf.toUpper() == s[0]) return QByteArray(s[1]).toInt();
  return 0;
}

QByteArray motivoInutilizacao(int cStat) {
  switch (cStat) {
    case 102: return "Inutilização de número homologado";
    case 563: return "Rejeição: Já existe pedido de Inutilização com a mesma faixa de inutilização";
    case 241: return "Rejeição: Um número da faixa já foi utilizado";
    default: return "Rejeição: motivo " + QByteArray::number(cStat);
  }
}

QByteArray motivoCsc(int cStat) {
  switch (cStat) {
    case 150: return "Consulta de CSC realizada com sucesso";
    case 151: return "Novo CSC gerado com sucesso";
    case 152: return "CSC revogado com sucesso";
    case 153: return "CSC ativo já existente";
    case 462: return "Rejeição: Código de identificação do CSC inválido";
    default: return "Rejeição: motivo " + QByteArray::number(cStat);
  }
}

}  // namespace

void SefazTeste::inutilizacao(const QByteArray& caminho, int cStat) {
  // On the heap and shared, because the handler outlives this call and must go on counting from
  // one request to the next.
  auto protocolos = std::make_shared<int>(0);
  auto lock = std::make_shared<std::mutex>();
  RoteiroHttps r;
  r.gerar = [cStat, protocolos, lock](const PedidoHttps& pedido) {
    const QByteArray inf = campo(pedido.corpo, "infInut");
    QByteArray nProt;
    // Only an approval has a protocol. For any other code nProt stays empty, and that emptiness
    // leaves out both the Id and the nProt element below.
    if (cStat == 102) {
      std::lock_guard<std::mutex> l(*lock);
      // Eleven fixed digits and four counted ones make 15: the first approval gets
      // 135260000000001.
      nProt = "13526000000" + QByteArray::number(++*protocolos).rightJustified(4, '0');
    }
    // Echoes a CPF when the request has one, otherwise the CNPJ; the answer holds just one of
    // them.
    const QByteArray emitente = tem(inf, "CPF") ? el("CPF", campo(inf, "CPF")) : el("CNPJ", campo(inf, "CNPJ"));
    QByteArray doc = "<retInutNFe xmlns=\"" + kNS + "\" versao=\"4.00\"><infInut" +
                     (nProt.isEmpty() ? QByteArray() : " Id=\"ID" + nProt + "\"") + ">" + el("tpAmb", campo(inf, "tpAmb")) +
                     el("verAplic", "SP_NFE_PL009_V4") + el("cStat", QByteArray::number(cStat)) +
                     el("xMotivo", motivoInutilizacao(cStat)) + el("cUF", campo(inf, "cUF")) + el("ano", campo(inf, "ano")) +
                     emitente + el("mod", campo(inf, "mod")) + el("serie", campo(inf, "serie")) +
                     el("nNFIni", campo(inf, "nNFIni")) + el("nNFFin", campo(inf, "nNFFin")) + el("dhRecbto", kDh);
    if (!nProt.isEmpty()) doc += el("nProt", nProt);
    return soap("NFeInutilizacao4", "nfeResultMsg", doc + "</infInut></retInutNFe>");
  };
  servidor_.roteiro(caminho, r);
}

void SefazTeste::cadastro(const QByteArray& caminho, const QList<QMap<QString, QString>>& registros, int cStat,
                          const QByteArray& resultado) {
  RoteiroHttps r;
  // Copies of the arguments, since the handler runs after the caller's own may be gone.
  r.gerar = [registros, cStat, resultado](const PedidoHttps& pedido) {
    const QByteArray inf = campo(pedido.corpo, "infCons");
    const QByteArray uf = campo(inf, "UF");
    QByteArray identificador;
    // The first identifier present, in this order, is echoed and the search stops; with none the
    // element is left out.
    for (const char* tag : {"IE", "CNPJ", "CPF"})
      if (tem(inf, tag)) {
        identificador = el(tag, campo(inf, tag));
        break;
      }
    // A code given by the test wins; otherwise the number of records decides: none gives 259, one
    // 111, and three 112.
    const int codigo = cStat != 0 ? cStat : registros.isEmpty() ? 259 : registros.size() == 1 ? 111 : 112;
    const QByteArray motivo = codigo == 111   ? "Consulta cadastro com uma ocorrência"
                              : codigo == 112 ? "Consulta cadastro com mais de uma ocorrência"
                              : codigo == 259 ? "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"
                                              : "Rejeição: motivo " + QByteArray::number(codigo);
    QByteArray doc = "<retConsCad xmlns=\"" + kNS + "\" versao=\"2.00\"><infCons>" + el("verAplic", "SP_NFE_PL009_V4") +
                     el("cStat", QByteArray::number(codigo)) + el("xMotivo", motivo) + el("UF", uf) + identificador +
                     el("dhCons", kDh) + el("cUF", QByteArray::number(codigoUF(uf)));
    // Refusals carry no records, even when the test supplied some. A forced 111 or 112 sends the
    // whole list, whatever its length.
    if (codigo == 111 || codigo == 112)
      for (const auto& reg : registros) {
        // Reads a field of the record, or the default when it is absent; a field set to an empty
        // text stays empty.
        auto v = [&reg](const char* nome, const QString& padrao = {}) {
          return reg.value(QString::fromLatin1(nome), padrao).toUtf8();
        };
        // Unlike the fields with defaults, these appear only when the record has them.
        auto opcional = [&](const char* nome) {
          return reg.contains(QString::fromLatin1(nome)) ? el(nome, v(nome)) : QByteArray();
        };
        QByteArray cad = el("IE", v("IE", QStringLiteral("110042490114")));
        // A CPF in the record takes the place of the CNPJ, default included.
        cad += reg.contains(QStringLiteral("CPF")) ? el("CPF", v("CPF")) : el("CNPJ", v("CNPJ", QStringLiteral("12345678000195")));
        // Without a UF of its own, the record takes the one asked for, in capitals.
        cad += el("UF", v("UF", QString::fromUtf8(uf).toUpper())) + el("cSit", v("cSit", QStringLiteral("1"))) +
               el("indCredNFe", v("indCredNFe", QStringLiteral("1"))) + el("indCredCTe", v("indCredCTe", QStringLiteral("4"))) +
               el("xNome", v("xNome", QStringLiteral("CONTRIBUINTE DE TESTE LTDA")));
        // The order of the names is the order of the elements in the answer, whatever the order in
        // the record.
        for (const char* nome : {"xFant", "xRegApur", "CNAE", "dIniAtiv", "dUltSit", "dBaixa", "IEUnica", "IEAtual"})
          cad += opcional(nome);
        QByteArray ender;
        for (const char* nome : {"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "CEP"}) {
          // Address fields carry a prefix in the record that is dropped in the answer: "ender.nro"
          // becomes nro inside ender.
          const QString chave = QStringLiteral("ender.") + QString::fromLatin1(nome);
          if (reg.contains(chave)) ender += el(nome, reg.value(chave).toUtf8());
        }
        // A record without address fields gets no ender element at all.
        if (!ender.isEmpty()) cad += el("ender", ender);
        doc += el("infCad", cad);
      }
    return soap("CadConsultaCadastro4", resultado, doc + "</infCons></retConsCad>");
  };
  servidor_.roteiro(caminho, r);
}

void SefazTeste::csc(const QByteArray& caminho, const QMap<int, QString>& codigos, const QString& novoCodigo, int cStat) {
  // Holds the codes as the requests leave them, so a code added by one request is listed by the
  // next. The test's own map is not changed.
  struct Guarda {
    std::mutex lock;
    QMap<int, QString> codigos;
  };
  auto guarda = std::make_shared<Guarda>();
  guarda->codigos = codigos;
  RoteiroHttps r;
  r.gerar = [guarda, novoCodigo, cStat](const PedidoHttps& pedido) {
    const QByteArray adm = campo(pedido.corpo, "admCscNFCe");
    const QByteArray indOp = campo(adm, "indOp");
    // Held until the answer is built, so that the codes listed are those this request left behind.
    std::lock_guard<std::mutex> l(guarda->lock);
    int codigo = cStat;
    // A code forced by the test skips the whole operation, and the held codes stay as they are.
    if (codigo == 0) {
      if (indOp == "1") {
        codigo = 150;
      } else if (indOp == "2") {
        codigo = 151;
        // The map is sorted, so its last key is the highest: with ids 1 and 3 held the new one is
        // 4, and with none it is 1.
        const int id = guarda->codigos.isEmpty() ? 1 : guarda->codigos.lastKey() + 1;
        guarda->codigos[id] = novoCodigo;
      } else {
        // The number is compared, not the text, so the padded "000001" finds id 1.
        const int id = campo(adm, "idCsc").toInt();
        const bool confere = guarda->codigos.value(id) == QString::fromUtf8(campo(adm, "codigoCsc"));
        // Both checks are needed: value() returns an empty string for an id not held, which would
        // match a request with an empty or absent codigoCsc.
        codigo = confere && guarda->codigos.contains(id) ? 152 : 462;
        if (codigo == 152) guarda->codigos.remove(id);
      }
    }
    QByteArray doc = "<retAdmCscNFCe xmlns=\"" + kNS + "\" versao=\"1.00\">" + el("tpAmb", campo(adm, "tpAmb")) +
                     el("indOp", indOp) + el("cStat", QByteArray::number(codigo)) + el("xMotivo", motivoCsc(codigo));
    // Runs after the change, so a 151 lists the new code with the old ones; a revocation lists
    // nothing. Ids are padded to six digits, 1 becoming 000001.
    if (codigo == 150 || codigo == 151)
      for (auto it = guarda->codigos.cbegin(); it != guarda->codigos.cend(); ++it)
        doc += el("dadosCsc", el("idCsc", QByteArray::number(it.key()).rightJustified(6, '0')) +
                                  el("codigoCsc", it.value().toUtf8()));
    return soap("CscNFCe", "admCscNFCeResult", doc + "</retAdmCscNFCe>");
  };
  servidor_.roteiro(caminho, r);
}

}  // namespace kvtest
