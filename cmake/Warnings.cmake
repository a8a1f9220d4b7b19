# Every target of the project builds with the same warnings; CI turns them into errors.
add_compile_options(-Wall -Wextra -Wpedantic)
if(TAGWRIGHT_WERROR)
  add_compile_options(-Werror)
endif()
