# Sourced by the stages that use the main build folder, $VURE_BUILD (run-tests.sh runs only the
# stages' own *.sh files in tools/ci.d, not this one).
#
# build_main TARGET... : brings the targets of the main build up to date, configuring the folder
# first when it is missing or its configuration never finished (stage 10 configures it in a whole
# run; a stage run alone may find none). A configured folder is not configured again here: the
# build tool does that itself when a list file changed. Whatever is out of date is built, so that
# a stage run alone after a change checks what the sources make now, not what an earlier build
# left behind.
build_main() {
    if [ $# -eq 0 ]; then
        echo "build_main: no target named" >&2
        return 2
    fi
    if [ ! -f "$VURE_BUILD/build.ninja" ]; then
        cmake -S "$VURE_ROOT" -B "$VURE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$VURE_BUILD" -j "$VURE_JOBS" --target "$@"
}
