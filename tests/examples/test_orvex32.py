"""The Python wrapper of the prediction library, checked against the library's sample programs and
the library's result codes. Run by CTest with ORVEX32_LIBRARY naming the built library and
ORVEX_SAMPLES the folder of the built samples (which holds xor.csv)."""

import os
import pathlib
import subprocess
import tempfile
import unittest

import orvex32

SAMPLES = pathlib.Path(os.environ["ORVEX_SAMPLES"])
XOR_ROWS = [[1, 1, 0], [1, 0, 1], [0, 1, 1], [0, 0, 0]]
NEW_CASES = [[0.9, 0.1], [0.1, 0.9], [0.2, 0.2], [0.7, 0.7]]


def sample_predictions(program):
    """The predicted A xor B of the four new cases, as the sample program prints them."""
    out = subprocess.run([str(SAMPLES / program)], cwd=SAMPLES, capture_output=True, text=True,
                         check=True).stdout
    lines = out.split("A xor B(out)")[1].strip().splitlines()[:4]
    return [line.split(",")[2].strip() for line in lines]


class SamplesAgree(unittest.TestCase):
    def test_the_three_samples(self):
        # Each sample builds the model its own way, normalizes it and predicts with its own method.
        cases = [
            ("sample1", lambda: orvex32.Model.from_csv(SAMPLES / "xor.csv"), orvex32.REGULAR, 0.3, orvex32.STATIC),
            ("sample2", lambda: orvex32.Model(XOR_ROWS, inputs=2), orvex32.REGULAR, 1.5,
             orvex32.NEAREST_NEIGHBOUR),
            ("sample3", lambda: orvex32.Model(XOR_ROWS, inputs=2), orvex32.STATISTICAL, 0.5, orvex32.DYNAMIC),
        ]
        for program, make, mode, penalty, method in cases:
            with self.subTest(program), make() as model:
                model.normalize(mode)
                predicted = model.predict_many(NEW_CASES, penalty, method)
                self.assertEqual([f"{outputs[0]:7.4f}".strip() for outputs in predicted],
                                 sample_predictions(program))
                model.denormalize()
                self.assertEqual(model.rows(), XOR_ROWS)

    def test_a_model_from_lists_reads_back(self):
        with orvex32.Model([[1, None, 2], [3, 4, 5], [6, 7, 8]], inputs=1, discrete=[0]) as model:
            self.assertEqual((model.vectors, model.variables, model.inputs), (3, 3, 1))
            self.assertEqual(model.rows(), [[1, None, 2], [3, 4, 5], [6, 7, 8]])
            self.assertEqual([model.discrete(j) for j in range(3)], [True, False, False])
        self.assertEqual(orvex32.library_version(), (1, 23))
        self.assertEqual(orvex32.library_version_text(), "1.23.0")

    def test_many_cases_at_once_are_those_of_one_at_a_time(self):
        cases = NEW_CASES + [[0.5, 0.5], [None, 0.3]]
        with orvex32.Model(XOR_ROWS, inputs=2) as model:
            model.normalize(orvex32.STATISTICAL)
            for method in (orvex32.STATIC, orvex32.DYNAMIC, orvex32.NEAREST_NEIGHBOUR):
                one_by_one = [model.predict(inputs, 0.5, method) for inputs in cases]
                for threads in (0, 1, 3):
                    with self.subTest(method=method, threads=threads):
                        self.assertEqual(model.predict_many(cases, 0.5, method, threads), one_by_one)
            self.assertEqual(model.predict_many([], 0.5), [])

    def test_error_distribution_and_penalty_search(self):
        with orvex32.Model.from_csv(SAMPLES / "xor.csv") as model:
            model.normalize()
            errors = model.error_distribution(0.3)
            self.assertEqual(len(errors.filtration), 4)
            self.assertEqual(len(errors.verification[0]), 1)
            self.assertTrue(errors.complete)
            # One output: its RMS and the total are the same.
            self.assertEqual(errors.verification_rms[0], errors.verification_rms[1])
            self.assertGreater(errors.verification_rms[0], errors.filtration_rms[0])
            search = model.optimize_penalty(0.05, 3, 0.01, seed=1)
            self.assertTrue(0.05 <= search.coefficient <= 3)
            self.assertIsNotNone(search.rms)
            self.assertEqual(model.optimize_penalty(0.05, 3, 0.01, seed=1), search)


class Errors(unittest.TestCase):
    def code_of(self, action):
        with self.assertRaises(orvex32.OrvexError) as raised:
            action()
        return raised.exception.code

    def test_library_codes(self):
        with tempfile.TemporaryDirectory() as folder:
            no_sizes = pathlib.Path(folder, "no-sizes.csv")
            no_sizes.write_text("0.15,0,0,4\nA,B\nI ,O \n1,2\n")
            bad_value = pathlib.Path(folder, "bad-value.csv")
            bad_value.write_text("0.15,0,0,3,2,1\nA,B\nI ,O \n1,2\n3,x\n5,6\n")
            closed = orvex32.Model(XOR_ROWS, inputs=2)
            closed.close()
            xor = orvex32.Model(XOR_ROWS, inputs=2)
            cases = [
                ("penalty 0", lambda: xor.predict([0.5, 0.5], 0), -1),
                ("weights underflow", lambda: xor.predict([9, 9], 1e-3), -3),
                ("empty model vector", lambda: orvex32.Model([[None, None], [1, 2], [3, 4]], 1).normalize(), -4),
                ("one value", lambda: orvex32.Model([[1, None], [2, None], [3, 4]], 1).normalize(), -5),
                ("constant variable", lambda: orvex32.Model([[1, 5], [2, 5], [3, 5]], 1).normalize(), -6),
                ("missing file", lambda: orvex32.Model.from_csv(pathlib.Path(folder, "none.csv")), -7),
                ("first line without sizes", lambda: orvex32.Model.from_csv(no_sizes), -8),
                ("value not a number", lambda: orvex32.Model.from_csv(bad_value), -9),
                ("two model vectors", lambda: orvex32.Model([[1, 2], [3, 4]], 1), -9),
                ("no output", lambda: orvex32.Model(XOR_ROWS, inputs=3), -9),
                ("closed model", lambda: closed.predict([0, 0], 0.3), -10),
                ("vector index", lambda: xor.value(4, 0), -11),
                ("variable index", lambda: xor.set_value(0, 3, 1.0), -11),
                ("threads", lambda: xor.error_distribution(0.3, threads=-1), -15),
                ("search bounds", lambda: xor.optimize_penalty(3, 2), -15),
            ]
            for name, action, code in cases:
                with self.subTest(name):
                    self.assertEqual(self.code_of(action), code)
            xor.close()

    def test_indices_beyond_the_c_int_range(self):
        # Regression: ctypes cut such indices to their low 32 bits, so that model.value(2**32, 0) read
        # row 0 and set_value(2**32, 0, ...) overwrote it.
        with orvex32.Model(XOR_ROWS, inputs=2) as model:
            for vector, variable in ((2**32, 0), (0, 2**32), (2**31 - 1, 0), (-2**31 - 2, 0), (2**64, 2**64)):
                with self.subTest(vector=vector, variable=variable):
                    with self.assertRaises(IndexError):
                        model.value(vector, variable)
                    with self.assertRaises(IndexError):
                        model.set_value(vector, variable, 99)
            with self.assertRaises(IndexError):
                model.discrete(2**32)
            with self.assertRaises(IndexError):
                model.set_discrete(2**32)
            self.assertEqual(model.rows(), XOR_ROWS)
            with self.assertRaises(ValueError):
                model.predict([0.5, 0.5], 0.3, method=2**32)

    def test_a_case_needs_every_input(self):
        with orvex32.Model(XOR_ROWS, inputs=2) as model, self.assertRaises(ValueError):
            model.predict([0.5], 0.3)


if __name__ == "__main__":
    unittest.main()
