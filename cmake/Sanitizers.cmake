# ASan and UBSan for the unit tests; the whole build gets the flags so that the
# core library and the tests agree on the instrumented runtime.
if(TAGWRIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
