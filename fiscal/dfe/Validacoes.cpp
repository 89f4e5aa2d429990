/*
 * Validates the identifiers and codes used in Brazilian fiscal documents: taxpayer numbers, trade
 * item numbers, customs and tax registrations, and municipality, country and service codes. The
 * functions are independent of one another, keep no state and answer with a plain result instead
 * of throwing. Most of them follow one pattern: normalise or test the text, check its length, then
 * compare a computed check digit with the one written. Two of them also compare a year with the
 * application's clock, so their answer for the same number changes over time. Tables in the
 * unnamed namespace hold the prefixes and codes that are looked up instead of calculated.
 */
#include "fiscal/dfe/Validacoes.h"

#include <algorithm>
#include <cstdint>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Conversao.h"
#include "platform/app/Clock.h"
#include "platform/text/CheckDigits.h"

namespace dfe {
namespace {

// GS1 prefixes (the first three digits of a GTIN-13), as GS1 publishes them.
// comercial: the range identifies trade items; the others are restricted
// circulation numbers, coupons, refund receipts and demonstration numbers.
struct FaixaPrefixoGS1 {
  // Both ends belong to the range, so a single prefix has the same value in both fields. Leading
  // zeros are lost in the numbers: 0 to 19 stands for the prefixes 000 to 019.
  int de;
  int ate;
  bool comercial;
  const char* atribuicao;
};
// The ranges ascend and do not overlap, so at most one row matches a prefix. Numbers in the gaps,
// such as 140 to 199, have no row and are refused by prefixoComercial. Keep new rows free of
// overlap, because the search stops at the first match.
constexpr FaixaPrefixoGS1 kPrefixosGS1[] = {{0, 19, true, "GS1 US"},
                                            {20, 29, false, "circulação restrita (regional)"},
                                            {30, 39, true, "GS1 US"},
                                            {40, 49, false, "circulação restrita (empresa)"},
                                            {50, 59, false, "GS1 US: cupons"},
                                            {60, 139, true, "GS1 US"},
                                            {200, 299, false, "circulação restrita (regional)"},
                                            {300, 379, true, "França"},
                                            {380, 380, true, "Bulgária"},
                                            {383, 383, true, "Eslovênia"},
                                            {385, 385, true, "Croácia"},
                                            {387, 387, true, "Bósnia e Herzegovina"},
                                            {389, 389, true, "Montenegro"},
                                            {390, 390, true, "Kosovo"},
                                            {400, 440, true, "Alemanha"},
                                            {450, 459, true, "Japão"},
                                            {460, 469, true, "Rússia"},
                                            {470, 470, true, "Quirguistão"},
                                            {471, 471, true, "Taiwan"},
                                            {474, 474, true, "Estônia"},
                                            {475, 475, true, "Letônia"},
                                            {476, 476, true, "Azerbaijão"},
                                            {477, 477, true, "Lituânia"},
                                            {478, 478, true, "Uzbequistão"},
                                            {479, 479, true, "Sri Lanka"},
                                            {480, 480, true, "Filipinas"},
                                            {481, 481, true, "Belarus"},
                                            {482, 482, true, "Ucrânia"},
                                            {483, 483, true, "Turcomenistão"},
                                            {484, 484, true, "Moldávia"},
                                            {485, 485, true, "Armênia"},
                                            {486, 486, true, "Geórgia"},
                                            {487, 487, true, "Cazaquistão"},
                                            {488, 488, true, "Tadjiquistão"},
                                            {489, 489, true, "Hong Kong"},
                                            {490, 499, true, "Japão"},
                                            {500, 509, true, "Reino Unido"},
                                            {520, 521, true, "Grécia"},
                                            {528, 528, true, "Líbano"},
                                            {529, 529, true, "Chipre"},
                                            {530, 530, true, "Albânia"},
                                            {531, 531, true, "Macedônia do Norte"},
                                            {535, 535, true, "Malta"},
                                            {539, 539, true, "Irlanda"},
                                            {540, 549, true, "Bélgica e Luxemburgo"},
                                            {560, 560, true, "Portugal"},
                                            {569, 569, true, "Islândia"},
                                            {570, 579, true, "Dinamarca"},
                                            {590, 590, true, "Polônia"},
                                            {594, 594, true, "Romênia"},
                                            {599, 599, true, "Hungria"},
                                            {600, 601, true, "África do Sul"},
                                            {603, 603, true, "Gana"},
                                            {604, 604, true, "Senegal"},
                                            {605, 605, true, "Uganda"},
                                            {606, 606, true, "Angola"},
                                            {607, 607, true, "Omã"},
                                            {608, 608, true, "Bahrein"},
                                            {609, 609, true, "Maurício"},
                                            {611, 611, true, "Marrocos"},
                                            {613, 613, true, "Argélia"},
                                            {615, 615, true, "Nigéria"},
                                            {616, 616, true, "Quênia"},
                                            {617, 617, true, "Camarões"},
                                            {618, 618, true, "Costa do Marfim"},
                                            {619, 619, true, "Tunísia"},
                                            {620, 620, true, "Tanzânia"},
                                            {621, 621, true, "Síria"},
                                            {622, 622, true, "Egito"},
                                            {623, 623, true, "Brunei"},
                                            {624, 624, true, "Líbia"},
                                            {625, 625, true, "Jordânia"},
                                            {626, 626, true, "Irã"},
                                            {627, 627, true, "Kuwait"},
                                            {628, 628, true, "Arábia Saudita"},
                                            {629, 629, true, "Emirados Árabes Unidos"},
                                            {630, 630, true, "Catar"},
                                            {631, 631, true, "Namíbia"},
                                            {632, 632, true, "Ruanda"},
                                            {640, 649, true, "Finlândia"},
                                            {680, 681, true, "China"},
                                            {690, 699, true, "China"},
                                            {700, 709, true, "Noruega"},
                                            {729, 729, true, "Israel"},
                                            {730, 739, true, "Suécia"},
                                            {740, 740, true, "Guatemala"},
                                            {741, 741, true, "El Salvador"},
                                            {742, 742, true, "Honduras"},
                                            {743, 743, true, "Nicarágua"},
                                            {744, 744, true, "Costa Rica"},
                                            {745, 745, true, "Panamá"},
                                            {746, 746, true, "República Dominicana"},
                                            {750, 750, true, "México"},
                                            {754, 755, true, "Canadá"},
                                            {759, 759, true, "Venezuela"},
                                            {760, 769, true, "Suíça"},
                                            {770, 771, true, "Colômbia"},
                                            {773, 773, true, "Uruguai"},
                                            {775, 775, true, "Peru"},
                                            {777, 777, true, "Bolívia"},
                                            {778, 779, true, "Argentina"},
                                            {780, 780, true, "Chile"},
                                            {784, 784, true, "Paraguai"},
                                            {786, 786, true, "Equador"},
                                            {789, 790, true, "Brasil"},
                                            {800, 839, true, "Itália"},
                                            {840, 849, true, "Espanha"},
                                            {850, 850, true, "Cuba"},
                                            {858, 858, true, "Eslováquia"},
                                            {859, 859, true, "Tchéquia"},
                                            {860, 860, true, "Sérvia"},
                                            {865, 865, true, "Mongólia"},
                                            {867, 867, true, "Coreia do Norte"},
                                            {868, 869, true, "Turquia"},
                                            {870, 879, true, "Países Baixos"},
                                            {880, 881, true, "Coreia do Sul"},
                                            {883, 883, true, "Mianmar"},
                                            {884, 884, true, "Camboja"},
                                            {885, 885, true, "Tailândia"},
                                            {888, 888, true, "Singapura"},
                                            {890, 890, true, "Índia"},
                                            {893, 893, true, "Vietnã"},
                                            {896, 896, true, "Paquistão"},
                                            {899, 899, true, "Indonésia"},
                                            {900, 919, true, "Áustria"},
                                            {930, 939, true, "Austrália"},
                                            {940, 949, true, "Nova Zelândia"},
                                            {950, 950, true, "GS1 Global Office"},
                                            {951, 951, false, "GS1 Global Office: EPC"},
                                            {952, 952, false, "GS1 Global Office: demonstração"},
                                            {955, 955, true, "Malásia"},
                                            {958, 958, true, "Macau"},
                                            {960, 969, true, "GS1 Global Office: GTIN-8"},
                                            {977, 977, true, "publicações seriadas (ISSN)"},
                                            {978, 979, true, "livros e partituras (ISBN, ISMN)"},
                                            {980, 980, false, "recibos de devolução"},
                                            {981, 984, false, "cupons em moeda comum"},
                                            {990, 999, false, "cupons"}};

// Prefix 789 falls in the row 789 to 790 and gives true; 25 has a row that is not commercial and
// 145 has no row, so both give false. The caller cannot tell those two refusals apart.
bool prefixoComercial(int prefixo) {
  for (const FaixaPrefixoGS1& f : kPrefixosGS1)
    if (prefixo >= f.de && prefixo <= f.ate) return f.comercial;
  return false;
}

// City codes whose check digit does not follow the rule.
constexpr int kMunicipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};

// BACEN country codes accepted as they are.
constexpr const char* kPaises =
    "|9946|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736|0779|0809|"
    "9950|0817|0833|0850|0876|0884|2291|0906|0973|0990|0981|1015|1058|1082|1112|0310|1155|1198|1279|1457|"
    "1414|1490|1511|1546|1376|1538|7889|1589|1600|1635|5118|7412|1651|1694|1732|1775|8885|1830|1872|1902|"
    "1937|1961|1988|1953|1996|2003|2321|7838|2356|2402|6874|2445|2399|2437|2470|2461|2453|2496|2518|7544|"
    "2534|2550|2593|8702|2674|2712|1619|2755|2810|2852|2895|2917|2933|2976|3018|3050|3093|3131|3174|1504|"
    "3379|3255|3298|3344|3310|3417|3450|3514|3557|3573|3611|3654|3727|3697|3751|3794|3832|3867|3913|3999|"
    "1508|3964|4030|4111|4200|4235|4260|4278|4316|4340|4383|4405|4421|4456|4472|4499|4502|4525|4553|4588|"
    "4618|4642|4677|3595|4723|4740|4766|4774|4855|4880|4885|4936|0930|4995|4901|5053|4944|4952|4979|4985|"
    "5010|5070|5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|9970|5665|5738|5754|5780|5800|5452|"
    "5762|5860|5894|5932|5991|6033|6114|6076|9903|6238|6254|6289|6408|6475|6602|6700|6750|6769|6858|6781|"
    "6777|6904|6912|6971|7102|7153|6955|6980|6998|0699|7005|7200|7056|7285|7358|7370|7315|7447|7480|7501|"
    "7595|7600|7641|7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|8052|8150|8206|8230|8249|8273|8281|"
    "8311|8338|8451|8478|5517|8486|8508|8583|8630|8664|8737|8907|6653|8958|";

// Service-list items (the doubled bars are harmless).
constexpr const char* kItensListaServicos =
    "|101|102|103|104|105|106|107|108|201|302|303||304|305|401|402|403|404|405|406|407|408|409||410|411|"
    "412|413|414|415|416|417|418|419|420||421|422|423|501|502|503|504|505|506|507|508||509|601|602|603|"
    "604|605|701|702|703|704|705||706|707|708|709|710|711|712|713|716|717|718||719|720|721|722|801|802|"
    "901|902|903||1001|1002|1003|1004|1005|1006|1007|1008|1009|1010|1101||1102|1103|1104|1201|1202|1203|"
    "1204|1205|1206|1207|1208||1209|1210|1211|1212|1213|1214|1215|1216|1217|1302|1303||1304|1305|1401|"
    "1402|1403|1404|1405|1406|1407|1408|1409||1410|1411|1412|1413|1501|1502|1503|1504|1505|1506|1507||"
    "1508|1509|1510|1511|1512|1513|1514|1515|1516|1517|1518||1601|1701|1702|1703|1704|1705|1706|1708|"
    "1709|1710|1711||1712|1713|1714|1715|1716|1717|1718|1719|1720|1721|1722||1723|1724|1801|1901|2001|"
    "2002|2003|2101|2201|2301|2401||2501|2502|2503|2504|2601|2701|2801|2901|3001|3101|3201||3301|3401|"
    "3501|3601|3701|3801|3901|4001|";

// Takes the year from the application's clock, not straight from the system: 2025 gives 25. The
// year windows of ValidarNRE and ValidarNDraw are built on it.
int anoCorrenteDoisDigitos() { return app::agora().date().year() % 100; }

// Makes no checks of its own. The index must lie inside the text and the character must be 0 to 9,
// so callers test length and content first.
int digito(const QString& d, qsizetype i) { return d[i].unicode() - '0'; }

}  // namespace

bool ValidarCNPJ(const QString& cnpj) { return txt::CNPJValido(cnpj); }

bool ValidarCPF(const QString& cpf) { return txt::CPFValido(cpf); }

// The number of digits, punctuation left out, picks the rule: twelve or more go to the CNPJ check,
// eleven or fewer to the CPF check, which also has to refuse the short ones. The document is
// passed on as it was written, not as the stripped digits.
bool ValidarCNPJouCPF(const QString& documento) {
  return txt::ApenasDigitos(documento).size() > 11 ? ValidarCNPJ(documento) : ValidarCPF(documento);
}

// Tests the form of the registration. The state must be known even when the text is "ISENTO",
// which is accepted in upper or lower case.
bool ValidarIE(const QString& ie, const QString& uf) {
  if (SiglaUFToCodigoUF(uf) == -1) return false;
  const QString t = ie.trimmed();
  if (t.compare(QLatin1StringView("ISENTO"), Qt::CaseInsensitive) == 0) return true;
  QString digitos = t;
  digitos.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
  return TextoNumerico(digitos) && digitos.size() >= 2 && digitos.size() <= 14;
}

// Accepts the lengths 8, 12, 13 and 14, digits only and without separators, and compares the last
// digit with the one calculated from the others.
bool ValidarGTIN(const QString& gtin) {
  const qsizetype n = gtin.size();
  if (!TextoNumerico(gtin) || (n != 8 && n != 12 && n != 13 && n != 14)) return false;
  int soma = 0;
  // Starts beside the check digit and moves left with weights 3, 1, 3 and so on, since 4 - peso
  // swaps 3 and 1. Counting from the right lets one loop serve all four lengths. For 78900004 the
  // sum is 9*3 + 8*1 + 7*3 = 56.
  for (qsizetype i = n - 2, peso = 3; i >= 0; --i, peso = 4 - peso) soma += digito(gtin, i) * peso;
  // A sum of 56 leaves 6, so the check digit is 4. The outer remainder turns 10 into 0 when the
  // sum is a multiple of ten.
  return (10 - soma % 10) % 10 == digito(gtin, n - 1);
}

// Looks at the prefix and does not test the check digit; that is the work of ValidarGTIN, so a
// caller that wants both calls both.
bool ValidarPrefixoGTIN(const QString& gtin) {
  const qsizetype n = gtin.size();
  if (!TextoNumerico(gtin) || (n != 8 && n != 12 && n != 13 && n != 14)) return false;
  // The 13-digit form: a GTIN-12 gains a leading zero, a GTIN-14 loses its indicator digit.
  QString g13 = n == 12 ? QLatin1Char('0') + gtin : n == 14 ? gtin.mid(1) : gtin;
  // A GTIN-8 (also one written in 13 digits after five zeros): prefixes 0 and 2
  // are restricted circulation numbers; the others are read like a GTIN-13's.
  if (n != 8 && g13.startsWith(QLatin1StringView("00000"))) g13 = g13.mid(5);
  // Needed because the table reads three digits: a GTIN-8 beginning with 012 would otherwise count
  // as prefix 12 and be accepted as a trade item.
  if (g13.size() == 8 && (g13[0] == QLatin1Char('0') || g13[0] == QLatin1Char('2'))) return false;
  // Works on the normalised number: 17890000000000 loses its first digit and gives 789, while a
  // GTIN-12 beginning with 12 gains a zero and gives 012, read as 12.
  return prefixoComercial(g13.left(3).toInt());
}

// An empty number and twelve zeros are accepted before the other rules; the zeros would otherwise
// fail on their sequence of 000.
bool ValidarNRE(const QString& nre) {
  if (nre.isEmpty() || nre == QLatin1StringView("000000000000")) return true;
  if (nre.size() != 12 || !TextoNumerico(nre)) return false;
  const int yy = anoCorrenteDoisDigitos();
  // The first two digits are the year, which may differ by one from the current one: in 2025,
  // numbers beginning with 24, 25 or 26 pass. The last three are the sequence, from 001 to 999.
  // The seven digits between them are not examined beyond being numeric.
  const int ano = nre.left(2).toInt();
  const int sequencia = nre.right(3).toInt();
  return ano >= yy - 1 && ano <= yy + 1 && sequencia >= 1 && sequencia <= 999;
}

// Ignores punctuation and takes nine digits, or eleven when the year has four: 20240012345 is cut
// to 240012345, with year 24 and check digit 5.
bool ValidarNDraw(const QString& nDraw) {
  QString d = txt::ApenasDigitos(nDraw);
  if (d.size() == 11) d = d.mid(2);
  if (d.size() != 9) return false;
  const int yy = anoCorrenteDoisDigitos();
  const int ano = d.left(2).toInt();
  // The window is two years either way, wider than the one in ValidarNRE. The ninth digit must
  // equal the modulo 11 digit of the eight before it.
  return ano >= yy - 2 && ano <= yy + 2 && txt::DigitoModulo11(QStringView(d).left(8)) == digito(d, 8);
}

bool ValidarNRECOPI(const QString& nRecopi) {
  const QString d = txt::ApenasDigitos(nRecopi);
  // The length is tested first, and the short circuit keeps digito from reading past the end of a
  // shorter text. The nineteenth digit checks the first eighteen, and the twentieth checks
  // nineteen, the first check digit included, so an error in that digit shows up twice.
  return d.size() == 20 && txt::DigitoModulo11(QStringView(d).left(18), 1, 18) == digito(d, 18) &&
         txt::DigitoModulo11(QStringView(d).left(19), 1, 19) == digito(d, 19);
}

// Two letters followed by four digits, as in "AB0001". The exact length is tested before the
// characters are indexed.
bool ValidarNVE(const QString& nve) {
  if (nve.size() != 6) return false;
  const auto letra = [](QChar c) {
    // Compares with the ranges A to Z and a to z so that accented letters are refused, which a
    // general Unicode letter test would let through.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
  };
  return letra(nve[0]) && letra(nve[1]) && TextoNumerico(nve.mid(2));
}

bool ValidarISUF(const QString& isuf) {
  const QString d = txt::ApenasDigitos(isuf);
  // The check digit is the ninth, calculated over the first eight. The size test comes first so
  // that index 8 exists.
  return d.size() >= 9 && txt::DigitoModulo11(QStringView(d).left(8)) == digito(d, 8);
}

// Checks a seven-digit municipality code: two digits for the state, four for the municipality and
// one check digit. The listed exceptions are settled before the general rule is applied.
bool ValidarMunicipio(int codigo) {
  // This value is accepted as it is, before any rule is applied to it.
  if (codigo == 9999999) return true;
  const QString d = QString::number(codigo);
  // A code that shares its first six digits with an exception is valid only if it is itself in the
  // list. For 220191 the rule would give 1, yet 2201919 is accepted and 2201911 refused.
  for (int excecao : kMunicipiosExcecao)
    if (d.left(6) == QString::number(excecao).left(6))
      return std::find(std::begin(kMunicipiosExcecao), std::end(kMunicipiosExcecao), codigo) !=
             std::end(kMunicipiosExcecao);
  // The length is tested first, so the loop below can read seven digits. The state must be a known
  // one, and the four digits after it cannot all be zero.
  if (d.size() != 7 || !ValidarCodigoUF(d.left(2).toInt()) || d.mid(2, 4) == QLatin1StringView("0000")) return false;
  // The last weight is 0, so the check digit is visited by the loop but adds nothing to the total.
  static constexpr int kPesos[] = {1, 2, 1, 2, 1, 2, 0};
  int total = 0;
  for (int i = 0; i < 7; ++i) {
    const int produto = digito(d, i) * kPesos[i];
    // Adds the digits of the product instead of the product: 5 * 2 = 10 counts as 1. For 3550308
    // the parts are 3, 1, 5, 0, 3, 0 and 0, which make 12.
    total += produto / 10 + produto % 10;
  }
  const int c = total % 10;
  // A total of 12 leaves 2, and 10 - 2 = 8 matches the last digit of 3550308. A remainder of 0 has
  // to give 0, because 10 is not a digit.
  return (c == 0 ? 0 : 10 - c) == digito(d, 6);
}

// Has three results: 1 for a listed code, 0 for one that is not listed but has a correct check
// digit, and -1 for the rest. Do not use it as a truth value, since -1 would count as true and 0
// as false.
int ValidarCodigoPais(int codigo) {
  if (codigo < 0 || codigo > 9999) return -1;
  // Restores the leading zeros lost in the number: 132 becomes "0132", the form used in the list
  // and the one that the weights below need.
  const QString d = QString::number(codigo).rightJustified(4, QLatin1Char('0'));
  // The bars on both sides make the match cover a whole entry, not digits that run from one code
  // into the next.
  if (QLatin1StringView(kPaises).contains(QLatin1Char('|') + d + QLatin1Char('|'))) return 1;
  const int soma = digito(d, 0) * 4 + digito(d, 1) * 3 + digito(d, 2) * 2;
  const int r = soma % 11;
  // Weights 4, 3 and 2 over the first three digits, modulo 11; remainders 0 and 1 give digit 0.
  // For 1007 the sum is 4, so the digit is 11 - 4 = 7, and the result is 0 because the code is not
  // in the list. 1008 gives -1.
  return (r < 2 ? 0 : 11 - r) == digito(d, 3) ? 0 : -1;
}

bool ValidarItemListaServicos(int codigo) {
  // The surrounding bars demand a complete item: 101 is found, while 10 is not, although its
  // digits occur inside other entries. A new item must be added to the list with a bar on each
  // side.
  return QLatin1StringView(kItensListaServicos).contains(QLatin1Char('|') + QString::number(codigo) + QLatin1Char('|'));
}

// Model 1 is accepted in every version and model 2 from 4.0 on, so model 2 with version 3.1 is
// refused. The value 4.0 is exact in a double, so the comparison holds at the limit itself.
bool ValidarModeloRefNF(int modelo, double versao) { return modelo == 1 || (modelo == 2 && versao >= 4.0); }

// Pads a short house number to three digits when asked to: "5" becomes "005" and "12" becomes
// "012", while "1234" stays. Text such as "S/N" or "12A" is not numeric and is returned trimmed,
// as is any number when the option is off.
QString AjustarNumeroEndereco(bool ajustarTagNro, const QString& numero) {
  const QString n = numero.trimmed();
  if (!ajustarTagNro || !TextoNumerico(n)) return n;
  if (n.size() == 1) return QStringLiteral("00") + n;
  if (n.size() == 2) return QStringLiteral("0") + n;
  return n;
}

}  // namespace dfe
