# The layers of the program, from the bottom up. A folder includes headers of,
# and links, only the folders before it in its chain; nothing includes a folder
# after it. Written once here: CMakeLists.txt builds the libraries from it and
# the include-direction test (cmake/VerificarCamadas.cmake) checks the sources
# and the tests against it.
#
# Kestrova: the shared services, the fiscal infrastructure and document
# layouts, the printing, then the subsystems, and the program itself on top.
set(KV_CAMADAS_KESTROVA
  platform shell common
  fiscal/dfe fiscal/nfe fiscal/sat fiscal/layouts
  printing reports admin catalog stock finance fiscal/emission
  sales/entry sales/tables sales/closing delivery
  app)
# Sinkora: its order channels over the shared services, its program on top.
set(KV_CAMADAS_SINKORA
  platform shell common
  sync/channels sync/shell)
set(KV_CAMADAS_CADEIAS KV_CAMADAS_KESTROVA KV_CAMADAS_SINKORA)
