#!/usr/bin/env python3
"""Runs one benchmark program once at its test size and fails when it stops in an error or gives
no figure. It asserts no time: the figures themselves are for bench/run-all.sh.

    comprueba-cifras.py build/bench/bench_x [extra benchmark flags...]
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 2:
        print("usage: comprueba-cifras.py BENCHMARK [flags...]", file=sys.stderr)
        return 2
    programa = os.path.abspath(sys.argv[1])
    nombre = os.path.basename(programa)
    entorno = dict(os.environ, TARNEX_BENCH_PRUEBA="1")
    with tempfile.TemporaryDirectory(prefix="cifras-") as carpeta:
        salida = os.path.join(carpeta, nombre + ".json")
        orden = [programa, "--benchmark_min_time=0.001", "--benchmark_repetitions=1",
                 "--benchmark_out=" + salida, "--benchmark_out_format=json"] + sys.argv[2:]
        proceso = subprocess.run(orden, cwd=carpeta, env=entorno, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True, errors="replace")
        print(proceso.stdout[-20000:])
        if proceso.returncode != 0:
            print(f"{nombre}: ended with code {proceso.returncode}")
            return 1
        try:
            with open(salida) as f:
                datos = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{nombre}: no readable results ({e})")
            return 1
    corridas = datos.get("benchmarks", [])
    if not corridas:
        print(f"{nombre}: gave no figure")
        return 1
    fallos = [c for c in corridas if c.get("error_occurred")]
    for c in fallos:
        print(f"{nombre}: {c.get('name')} stopped: {c.get('error_message', '')}")
    sin_cifra = [c for c in corridas if not c.get("error_occurred") and not c.get("iterations")]
    for c in sin_cifra:
        print(f"{nombre}: {c.get('name')} ran no iteration")
    if fallos or sin_cifra:
        return 1
    print(f"{nombre}: {len(corridas)} figures given")
    return 0


if __name__ == "__main__":
    sys.exit(main())
