# cmake/WriteVersion.cmake in a scratch git checkout: the version each state of the checkout
# gives. Run with -DWRITE_VERSION=<script> -DWORK_DIR=<scratch folder>.
find_package(Git REQUIRED)
# Git looks no further up than the scratch folder, whatever checkout holds it.
set(ENV{GIT_CEILING_DIRECTORIES} ${WORK_DIR})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/checkout)
set(checkout ${WORK_DIR}/checkout)

function(git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${checkout} -c user.name=test
                          -c user.email=test@example.org ${ARGN}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "git ${ARGN} failed")
  endif()
endfunction()

function(expect_version source_dir expected_regex)
  set(output ${WORK_DIR}/Version.cpp)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVERSION=1.2.3 -DSOURCE_DIR=${source_dir}
                          -DOUTPUT=${output} -P ${WRITE_VERSION})
  file(READ ${output} text)
  string(REGEX MATCH "return \"([^\"]*)\"" found "${text}")
  set(version "${CMAKE_MATCH_1}")
  if(NOT version MATCHES "^${expected_regex}$")
    message(FATAL_ERROR "expected ${expected_regex}, got '${version}'")
  endif()
  message(STATUS "${version}")
endfunction()

# Not a checkout (a source archive): the project's version alone.
file(MAKE_DIRECTORY ${WORK_DIR}/archive)
expect_version(${WORK_DIR}/archive "1\\.2\\.3")

git(init -q)
file(WRITE ${checkout}/file "one\n")
git(add file)
git(commit -q -m one)
# A checkout without tags: the commit.
expect_version(${checkout} "1\\.2\\.3\\+[0-9a-f]+")
# Changes not committed yet.
file(WRITE ${checkout}/file "two\n")
expect_version(${checkout} "1\\.2\\.3\\+[0-9a-f]+-dirty")
git(commit -q -a -m two)
# On the version's tag: the version alone; a commit after it: the describe form.
git(tag v1.2.3)
expect_version(${checkout} "1\\.2\\.3")
file(WRITE ${checkout}/file "three\n")
git(commit -q -a -m three)
expect_version(${checkout} "1\\.2\\.3-1-g[0-9a-f]+")
# Another version's tag is not taken for this one.
git(tag v0.9)
expect_version(${checkout} "1\\.2\\.3\\+v0\\.9")
file(REMOVE_RECURSE ${WORK_DIR})
