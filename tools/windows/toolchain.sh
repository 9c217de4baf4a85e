#!/usr/bin/env bash
# The Windows toolchain of the project, made from Debian's own source
# packages: GMP with its C++ interface, qtbase (Core, Gui, Widgets, Test,
# PrintSupport, the windows and offscreen platform plugins, the windowsvista
# style), cross
# compiled with Debian's g++-mingw-w64-x86-64-posix for
# x86_64-w64-mingw32, against the host's Qt tools (QT_HOST_PATH=/usr);
# and, in a folder of its own beside it, GMP-ECM's library (libecm-1.dll
# and ecm.h) built against that GMP.
# Qt Svg is not in it: its source tarball (qt6-svg 6.4.2) answers 404 on the
# Debian mirror here, so the Windows build leaves out saving as SVG
# (DORVENAL_SVG=OFF); charts are drawn by our own painter.
#
#   tools/windows/toolchain.sh            build it when missing; print its folder
#   tools/windows/toolchain.sh --folder   only print the folder it is (or would be) in
#   tools/windows/toolchain.sh --ecm-folder   the same for GMP-ECM's folder
#   tools/windows/toolchain.sh --install  only install the Debian packages it needs
#
# The last line on standard output is the install folder; progress and the
# time of each part go to standard error. The folder lies outside the
# checkout, in $DORVENAL_WINDOWS_CACHE (default /var/cache/dorvenal-windows
# for root, ~/.cache/dorvenal-windows otherwise), and its name carries the
# source versions, the compiler and a hash of the options, so a changed
# option builds anew and an unchanged one is reused at no cost. The source
# versions are those of the host's Qt and GMP packages: Qt's cross build
# needs host tools of its own version. GMP-ECM's folder is named
# gmp-ecm-<version>.<hash of its options>.<the Qt and GMP folder's name>, so
# that the Qt and GMP folder keeps its name: the program's build is given
# both (CMAKE_PREFIX_PATH="<folder>;<ECM folder>", as tools/windows/package.sh
# does). Its version is trixie's 7.0.6+ds-1: the source of bookworm's
# 7.0.5+ds-1 answers 404 on the mirror (its .dsc alone downloads).
#
# Sources come through `apt-get source` from a deb-src entry made from the
# machine's Debian entries, in a private apt folder (its own sources list,
# lists and cache), so the machine's apt set-up is left as it is; a trixie
# deb-src entry on the machine's Debian mirror is added for GMP-ECM, whose
# version is pinned. apt checks
# the Release file's signature against Debian's archive keyring and every
# downloaded file against the signed hashes; it refuses what it cannot check.
#
# Costs: 18 minutes with 10 jobs on a shared 15-core machine (GMP 51 s,
# qtbase 1021 s), 56.6 minutes on two cores (taskset -c 0,1: GMP 159 s,
# qtbase about 3 230 s; 108 minutes of CPU time); 100 MB once installed.
# GMP-ECM: 30 s with 3 jobs (autoreconf, configure, the library alone), 2 MB.
# DORVENAL_WINDOWS_JOBS sets the
# number of parallel jobs (default: the cores, at most 8). Fails with the
# tail of the part's log when a part fails; a half-built folder is removed
# and built again on the next run. Two runs at once wait for each other.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
toolchain_file=$here/cmake/toolchain-mingw64.cmake
triple=x86_64-w64-mingw32

say() { printf '[windows toolchain] %s\n' "$*" >&2; }
die() { say "error: $*"; exit 1; }

# The compiler, the host's Qt (its tools, and its version is the one
# built), GMP's version, apt's source download and what the builds run.
"$here/tools/dev" packages >&2 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    qt6-base-dev qt6-base-dev-tools libgmp-dev dpkg-dev debian-archive-keyring \
    cmake ninja-build m4 autoconf automake libtool fonts-liberation
[ "${1:-}" != --install ] || exit 0

# --- what is built, and with which options --------------------------------

source_version() { # binary package → "source-package version"
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1" 2>/dev/null ||
        die "$1 is not installed (tools/dev packages $1)"
}

gmp_options=(--enable-cxx --enable-shared --disable-static)

qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Modules the project does not use.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    # Debian's tarball has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    # Without OpenGL the windows platform plugin of 6.4.2 does not build.
    -DINPUT_opengl=desktop -DFEATURE_vulkan=OFF
    # Direct2D is an optional second Windows platform plugin (13 % of the
    # build); the windows plugin does not need it. In 6.4.2 the DirectWrite
    # font engine is built only with Direct2D, yet PrintSupport calls it
    # whenever directwrite is on (undefined createHFONT at its link): off
    # too, and text is drawn by GDI, Qt's default engine on Windows.
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF
    # Image formats beyond PNG (built in) are not needed.
    -DFEATURE_imageformatplugin=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_icu=OFF -DFEATURE_fontconfig=OFF
    # Qt's bundled copies of the libraries it needs.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    -DFEATURE_system_textmarkdownreader=OFF
)

read -r qt_src qt_ver < <(source_version qt6-base-dev)
read -r gmp_src gmp_ver < <(source_version libgmp-dev)

compiler=$triple-g++-posix
command -v "$compiler" >/dev/null || die "$compiler is missing (tools/dev packages g++-mingw-w64-x86-64-posix)"
gcc_ver=$("$compiler" -dumpfullversion)

options_hash=$(printf '%s\n' "${gmp_options[@]}" -- "${qt_options[@]}" |
                   sha256sum | cut -c1-10)

if [ -n "${DORVENAL_WINDOWS_CACHE:-}" ]; then
    cache=$DORVENAL_WINDOWS_CACHE
elif [ "$(id -u)" -eq 0 ]; then
    cache=/var/cache/dorvenal-windows
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/dorvenal-windows
fi
name="qtbase-${qt_ver#*:}.gmp-${gmp_ver#*:}.gcc-$gcc_ver.$options_hash"
prefix=$cache/$name

# GMP-ECM: trixie's source (bookworm's answers 404), a DLL as GMP is (its
# configure refuses a static library on a GMP DLL); the assembler
# multiplication is for the Unix calling convention, not Windows'.
ecm_ver=7.0.6+ds-1
ecm_release=trixie
ecm_options=(--enable-shared --disable-static --disable-asm-redc --disable-openmp)
# In 7.0.6 stage 1 asks stop_asap inside the loop over a prime's powers, and
# its break leaves only that loop, so a curve ran on to stage 2: the loop
# over the primes asks it too.
ecm_stage1_loop='for (p = getprime_mt (prime_info); p <= B1; p = getprime_mt (prime_info))'
ecm_stage1_stop='for (p = getprime_mt (prime_info); p <= B1 && !(stop_asap != NULL && (*stop_asap) ()); p = getprime_mt (prime_info))'
ecm_hash=$(printf '%s\n' "${ecm_options[@]}" "$ecm_stage1_stop" | sha256sum | cut -c1-10)
ecm_name="gmp-ecm-$ecm_ver.$ecm_hash.$name"
ecm_prefix=$cache/$ecm_name

case "${1:-}" in
--folder) echo "$prefix"; exit 0 ;;
--ecm-folder) echo "$ecm_prefix"; exit 0 ;;
esac
[ $# -eq 0 ] || die "usage: tools/windows/toolchain.sh [--folder | --ecm-folder | --install]"

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
    say "another run is building $name; waiting for it"
    flock 9
fi
main_built=
if [ -e "$prefix/.complete" ]; then
    say "reusing $prefix"
    main_built=1
fi

jobs=${DORVENAL_WINDOWS_JOBS:-$(nproc)}
[ -n "${DORVENAL_WINDOWS_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8
total_start=$SECONDS
part_start=$SECONDS
if [ -z "$main_built" ]; then
    say "building $name with $jobs jobs"
    say "into $prefix"
fi

# Each part leaves a stamp when installed; a run after a failure goes on
# from the first part without one.
work=$cache/$name.work
logs=$prefix/share/dorvenal-toolchain

# run PART COMMAND...: runs the command with its output in PART's log; on
# failure shows the log's tail.
run() {
    local part=$1
    shift
    if ! "$@" >>"$logs/$part.log" 2>&1; then
        say "$part failed: $*"
        tail -n 40 "$logs/$part.log" >&2
        exit 1
    fi
}

# build PART DIR: builds with Ninja, telling how far it got every tenth.
build() {
    local part=$1 dir=$2 status
    set +e
    ninja -C "$dir" -j "$jobs" 2>&1 | tee -a "$logs/$part.log" | tenths "$part"
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        say "$part failed"
        grep -m 5 -A 20 'FAILED:' "$logs/$part.log" >&2 || tail -n 40 "$logs/$part.log" >&2
        exit 1
    fi
}
tenths() {
    local shown=-1 line tenth
    while IFS= read -r line; do
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        tenth=$((BASH_REMATCH[1] * 10 / BASH_REMATCH[2]))
        [ "$tenth" -gt "$shown" ] || continue
        shown=$tenth
        say "$1: ${BASH_REMATCH[1]}/${BASH_REMATCH[2]} steps ($((SECONDS - part_start)) s)"
    done
}

# --- sources ---------------------------------------------------------------

apt_dir=$cache/apt
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt=(apt-get -q
     -o Dir::Etc::SourceList="$apt_dir/sources.list"
     -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
     -o Dir::State::Lists="$apt_dir/lists"
     -o Dir::Cache="$apt_dir/cache"
     -o APT::Get::AllowUnauthenticated=false
     -o Acquire::AllowInsecureRepositories=false)
[ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
apt_ready=
apt_update() {
    [ -z "$apt_ready" ] || return 0
    [ -r "$keyring" ] || die "$keyring is missing (package debian-archive-keyring)"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # The machine's Debian entries, as apt reads them, turned into deb-src ones.
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
            'Target-Of: deb' 'Origin: Debian' | sort -u |
        while read -r uri release component; do
            echo "deb-src [signed-by=$keyring] $uri $release $component"
        done >"$apt_dir/sources.list"
    [ -s "$apt_dir/sources.list" ] || die "the machine's apt set-up has no Debian entry to take sources from"
    # GMP-ECM's release, from the mirror of the machine's main archive.
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    sed -n "s|^\(deb-src \[[^]]*\] [^ ]*\) $codename main\$|\1 $ecm_release main|p" \
        "$apt_dir/sources.list" | head -n 1 >>"$apt_dir/sources.list"
    grep -q " $ecm_release main\$" "$apt_dir/sources.list" ||
        die "no Debian entry for $codename main to take $ecm_release's sources from"
    say "sources from $(wc -l <"$apt_dir/sources.list") Debian entries; apt-get update in $apt_dir"
    run sources "${apt[@]}" update
    apt_ready=1
}

# fetch PACKAGE VERSION: unpacks the source package into $work once; sets
# $src to its folder.
fetch() {
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
    if [ -z "$src" ]; then
        apt_update
        say "apt-get source $1=$2"
        (cd "$work" && run sources "${apt[@]}" source --only-source "$1=$2")
        src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
        [ -n "$src" ] || die "no unpacked source of $1 in $work"
    fi
}

host_cmake=(-DQT_HOST_PATH=/usr
            -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake")

part_gmp() {
    fetch "$gmp_src" "$gmp_ver"
    # Debian's tarball has no doc/, and its patch that leaves doc/ out is
    # for configure.ac and Makefile.am (Debian's build runs autoreconf):
    # the same change made in the generated files.
    sed -i 's| doc/Makefile||' "$src/configure"
    sed -i 's|^\(SUBDIRS = .*\) doc$|\1|' "$src/Makefile.in"
    touch "$src/aclocal.m4" "$src/configure" "$src/Makefile.in" "$src/config.in"
    rm -rf "$work/gmp-build"
    mkdir -p "$work/gmp-build"
    say "gmp $gmp_ver: configure"
    (cd "$work/gmp-build" &&
        run gmp "$src/configure" --host=$triple --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
            --prefix="$prefix" CC=$triple-gcc-posix CXX=$triple-g++-posix "${gmp_options[@]}")
    say "gmp: make"
    run gmp make -C "$work/gmp-build" -j "$jobs"
    run gmp make -C "$work/gmp-build" install
}

part_qtbase() {
    fetch "$qt_src" "$qt_ver"
    say "qtbase $qt_ver: configure"
    run qtbase cmake -S "$src" -B "$work/qtbase-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${host_cmake[@]}" "${qt_options[@]}"
    say "qtbase: build"
    build qtbase "$work/qtbase-build"
    run qtbase cmake --install "$work/qtbase-build"
}

# Fonts for the offscreen platform, which draws with FreeType on Windows
# and reads them from Qt's lib/fonts: the tests under Wine use it.
part_fonts() {
    local dir=/usr/share/fonts/truetype/liberation
    [ -d "$dir" ] || die "$dir is missing (tools/dev packages fonts-liberation)"
    mkdir -p "$prefix/lib/fonts"
    cp "$dir"/*.ttf "$prefix/lib/fonts/"
}

part_ecm() {
    fetch gmp-ecm "$ecm_ver"
    # The +ds tarball has no generated build files; Debian's build makes
    # them with autoreconf too.
    [ -e "$src/configure" ] || (cd "$src" && run ecm autoreconf -fi)
    local code
    code=$(<"$src/ecm.c")
    if [[ $code != *"$ecm_stage1_stop"* ]]; then
        [[ $code == *"  $ecm_stage1_loop"$'\n'* ]] || die "gmp-ecm: no stage 1 loop to mend in ecm.c"
        printf '%s\n' "${code/"  $ecm_stage1_loop"$'\n'/"  $ecm_stage1_stop"$'\n'}" >"$src/ecm.c"
    fi
    rm -rf "$work/ecm-build"
    mkdir -p "$work/ecm-build"
    say "gmp-ecm $ecm_ver: configure"
    (cd "$work/ecm-build" &&
        run ecm "$src/configure" --host=$triple --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
            --prefix="$ecm_prefix" --with-gmp="$prefix" CC=$triple-gcc-posix "${ecm_options[@]}")
    say "gmp-ecm: make"
    run ecm make -C "$work/ecm-build" -j "$jobs" libecm.la
    run ecm make -C "$work/ecm-build" install-libLTLIBRARIES install-includeHEADERS
}

# run_parts PART...: builds each part without a stamp.
run_parts() {
    mkdir -p "$work" "$logs"
    for part in "$@"; do
        if [ -e "$logs/$part.done" ]; then
            say "$part: already built"
            continue
        fi
        part_start=$SECONDS
        rm -f "$logs/$part.log"
        "part_$part"
        echo "$((SECONDS - part_start)) s with $jobs jobs" >"$logs/$part.done"
        say "$part done in $((SECONDS - part_start)) s"
    done
    rm -rf "$work"
}

if [ -z "$main_built" ]; then
    run_parts gmp qtbase fonts
    printf '%s\n' "$name" >"$prefix/.complete"
    say "all built in $((SECONDS - total_start)) s ($(du -sh "$prefix" | cut -f1) installed)"
fi

# GMP-ECM, in its own folder and under its own lock.
exec 8>"$cache/$ecm_name.lock"
if ! flock -n 8; then
    say "another run is building $ecm_name; waiting for it"
    flock 8
fi
if [ -e "$ecm_prefix/.complete" ]; then
    say "reusing $ecm_prefix"
else
    say "building $ecm_name into $ecm_prefix"
    work=$cache/$ecm_name.work
    logs=$ecm_prefix/share/dorvenal-toolchain
    ecm_start=$SECONDS
    run_parts ecm
    printf '%s\n' "$ecm_name" >"$ecm_prefix/.complete"
    say "gmp-ecm built in $((SECONDS - ecm_start)) s"
fi
echo "$prefix"
