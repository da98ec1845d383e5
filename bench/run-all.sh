#!/bin/sh
# Builds and runs the benchmarks (all of bench/, or those named) with three repetitions each,
# keeping each program's output in build/bench/resultados/<name>.txt (and .json), then prints one
# table of every ratio (`razon...` counters) and every figure that has an aim: its median over the
# repetitions, the aim and whether it is met. A benchmark states its own aims as counters:
# `objetivo_<figure>` is the most that <figure> may be. It fails (exit status 1, naming them) when
# a benchmark did not build, its program failed, or any repetition of any of its benchmarks ended
# in an error or gave no results.
#
#   bench/run-all.sh [--borra | --conserva] [--tabla] [name...]
#
# --borra     deletes each benchmark's binary once it has run (the default when running all of
#             bench/: each is then built just before it runs, so only one is on disk at a time)
# --conserva  keeps the binaries (the default when names are given)
# --tabla     runs nothing: prints the table from the results already kept
# TARNEX_BENCH_GRANDE=1 runs the long ones at full size; JOBS sets the build's parallelism (4).
set -e
cd "$(dirname "$0")/.."
borra=
tabla_sola=
while [ $# -gt 0 ]; do
    case "$1" in
        --borra) borra=1 ;;
        --conserva) borra=0 ;;
        --tabla) tabla_sola=1 ;;
        --) shift; break ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
if [ $# -eq 0 ]; then
    set -- $(ls bench/bench_*.cpp | sed 's|bench/||; s|\.cpp$||')
    [ -n "$borra" ] || borra=1
fi
[ -n "$borra" ] || borra=0
resultados=build/bench/resultados
mkdir -p "$resultados"
fallidos=

corre() {
    b=$1
    echo "== $b"
    [ -x "build/bench/$b" ] || { echo "$b not built"; fallidos="$fallidos $b"; return; }
    rm -f "$resultados/$b.json"
    (cd build/bench && ./"$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=false \
        --benchmark_out="resultados/$b.json" --benchmark_out_format=json) \
        >"$resultados/$b.txt" 2>&1 || { echo "$b failed (see $resultados/$b.txt)"; fallidos="$fallidos $b"; }
    grep -E '_median|ERROR' "$resultados/$b.txt" || true
    if [ "$borra" = 1 ]; then rm -f "build/bench/$b"; fi
}

if [ -z "$tabla_sola" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    if [ "$borra" = 1 ]; then
        # One binary on disk at a time.
        for b in "$@"; do
            cmake --build build -j"${JOBS:-4}" --target "$b" >/dev/null || echo "$b did not build"
            [ -x "build/bench/$b" ] || fallidos="$fallidos $b"
            corre "$b"
        done
    else
        cmake --build build -j"${JOBS:-4}" --target "$@" || echo "some benchmarks did not build; the others run"
        for b in "$@"; do corre "$b"; done
    fi
fi

# The table: for each benchmark of each program, every ratio and every figure with an aim.
tabla=0
python3 - "$resultados" "$@" <<'EOF' || tabla=1
import json, os, sys

carpeta, nombres = sys.argv[1], sys.argv[2:]
filas = []
fallos = []
for programa in nombres:
    ruta = os.path.join(carpeta, programa + ".json")
    if not os.path.exists(ruta):
        filas.append((programa, "-", "no results", "", ""))
        fallos.append(programa)
        continue
    try:
        with open(ruta) as f:
            datos = json.load(f)
    except ValueError:
        filas.append((programa, "-", "unreadable results", "", ""))
        fallos.append(programa)
        continue
    corridas = datos.get("benchmarks", [])
    if not corridas:
        filas.append((programa, "-", "no benchmark ran", "", ""))
        fallos.append(programa)
    # The median of the repetitions; a single run where there is no aggregate.
    medianas = {}
    for c in corridas:
        nombre = c.get("run_name", c.get("name"))
        if c.get("error_occurred"):
            # One repetition's error fails the run, whatever the others gave.
            filas.append((programa + "/" + nombre, "-", "ERROR: " + c.get("error_message", ""), "", ""))
            fallos.append(programa + "/" + nombre)
            continue
        if c.get("run_type") == "aggregate":
            if c.get("aggregate_name") == "median":
                medianas[nombre] = c
        elif nombre not in medianas or medianas[nombre].get("run_type") != "aggregate":
            medianas.setdefault(nombre, c)
    estandar = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
    for nombre, c in medianas.items():
        cifras = {k: v for k, v in c.items() if k not in estandar and isinstance(v, (int, float))}
        for k in sorted(cifras):
            if k.startswith("objetivo_"):
                continue
            objetivo = cifras.get("objetivo_" + k)
            if objetivo is None and not k.startswith("razon"):
                continue
            v = cifras[k]
            if objetivo is None:
                filas.append((programa + "/" + nombre, k, "%.3g" % v, "-", "no aim"))
            else:
                filas.append((programa + "/" + nombre, k, "%.3g" % v, "<= %g" % objetivo,
                              "met" if v <= objetivo else "NOT MET"))
if filas:
    anchos = [max(len(str(f[i])) for f in filas + [("benchmark", "figure", "median", "aim", "")]) for i in range(5)]
    print()
    print("  ".join(t.ljust(anchos[i]) for i, t in enumerate(("benchmark", "figure", "median", "aim", ""))))
    for f in filas:
        print("  ".join(str(t).ljust(anchos[i]) for i, t in enumerate(f)))
if fallos:
    print()
    print("failed: " + ", ".join(sorted(set(fallos))))
    sys.exit(1)
EOF
if [ -n "$fallidos" ]; then
    echo "programs that failed or did not build:$fallidos"
    exit 1
fi
exit $tabla
