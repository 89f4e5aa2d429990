# The layers of the program, from the bottom up. A folder includes headers of,
# and links, only the folders before it in its chain; nothing includes a folder
# after it. Written once here: CMakeLists.txt builds the libraries from it and
# the include-direction test (cmake/VerificarCamadas.cmake) checks the sources
# and the tests against it.
#
# Kestrova: the shared services, the printing and the report layer, the fiscal
# documents (their infrastructure, model, layouts and the emission from
# sales), the administration (schema, settings, sign-in) that stands on the
# certificates and devices, the registers that stand on the users, the stock
# and purchasing that stand on the registers and the invoice editors, then
# finance, the sales, the delivery and the program itself on top.
#
# A top folder's layers stand together in a chain (fiscal/dfe .. fiscal/emission
# one after another), so the top folders themselves keep one order and no two
# of them include each other; the include check fails on a circle between top
# folders as well as on an include that points up.
set(KV_CAMADAS_KESTROVA
  platform shell common
  printing reports
  fiscal/dfe fiscal/nfe fiscal/sat fiscal/layouts fiscal/emission
  admin catalog stock finance
  sales/entry sales/tables sales/closing delivery
  app)
# Sinkora: its order channels over the shared services, its program on top.
set(KV_CAMADAS_SINKORA
  platform shell common
  sync/channels sync/shell)
set(KV_CAMADAS_CADEIAS KV_CAMADAS_KESTROVA KV_CAMADAS_SINKORA)
