#!/usr/bin/python3
"""Trains the built-in network on Quorin's own self-play. README.md has the recipe.

Each generation plays a set of games with the newest model while training on the games played so far.
A later run with the same directory goes on where this one ended.
"""

import argparse
import gzip
import subprocess
import time
from pathlib import Path

import numpy as np
import torch
import torch.nn.functional as F
from torch import nn

HERE = Path(__file__).resolve().parent

MODEL_VERSION, SPATIAL_INPUTS, GLOBAL_INPUTS = 9, 22, 19
TRUNK, HALF, VALUE_HIDDEN = 16, 8, 12
POINTS_PER_SCORE_OUTPUT = 20

# Columns of globalTargetsNC. Each horizon starts four columns: win, loss, no result, score.
OUTCOME, LONG_TERM, MID_TERM, SHORT_TERM = 0, 4, 8, 12
LEAD, TIME_LEFT, HAS_POLICY, HAS_OWNERSHIP, HAS_LEAD, KEEP_HISTORY = 21, 22, 26, 27, 29, slice(36, 41)
# Input channels that tell of the last five moves.
PREVIOUS_MOVES, PREVIOUS_PASSES = slice(9, 14), slice(0, 5)


def block(tensor):
    return b"@BIN@" + tensor.detach().numpy().astype("<f4").tobytes() + b"\n"


def tokens(*words):
    return "".join(f"{word}\n" for word in words).encode()


class Conv(nn.Conv2d):
    def __init__(self, inputs, outputs, size, gain=1.0):
        super().__init__(inputs, outputs, size, padding=size // 2, bias=False)
        nn.init.normal_(self.weight, std=gain * (2 / (inputs * size * size)) ** 0.5)

    def export(self, name):
        sizes = tokens(name, *self.kernel_size, self.in_channels, self.out_channels, 1, 1)
        return sizes + block(self.weight.permute(2, 3, 1, 0))


class MatMul(nn.Linear):
    def __init__(self, inputs, outputs, bias=False):
        super().__init__(inputs, outputs, bias)

    def export(self, name):
        data = tokens(name, self.in_features, self.out_features) + block(self.weight.T)
        return data if self.bias is None else data + tokens(name + "/bias", self.out_features) + block(self.bias)


class BiasRelu(nn.Module):
    """A batch normalisation without statistics, which would differ between board sizes, and its activation."""

    def __init__(self, channels, scale=False):
        super().__init__()
        self.bias = nn.Parameter(torch.zeros(channels))
        self.scale = nn.Parameter(torch.ones(channels)) if scale else None

    def forward(self, x):
        scaled = x if self.scale is None else x * self.scale[:, None, None]
        return F.relu(scaled + self.bias[:, None, None])

    def export(self, name):
        scales = [] if self.scale is None else [self.scale]
        blocks = [torch.zeros_like(self.bias), torch.ones_like(self.bias), *scales, self.bias]
        header = tokens(name, len(self.bias), "1e-20", len(scales), 1)
        return header + b"".join(map(block, blocks)) + tokens(name + "/relu")


class Relu(nn.ReLU):
    def export(self, name):
        return tokens(name)


class Group(nn.Module):
    """Layers declared in the order of the model file."""

    def __init__(self, **layers):
        super().__init__()
        for name, layer in layers.items():
            self.add_module(name, layer)

    def header(self, name):
        return tokens(name)

    def export(self, name):
        return self.header(name) + b"".join(layer.export(f"{name}/{key}") for key, layer in self.named_children())


def pool(x, for_value=False):
    mean, width = x.mean((2, 3)), (x.shape[2] * x.shape[3]) ** 0.5 - 14
    third = mean * (width * width * 0.01 - 0.1) if for_value else x.amax((2, 3))
    return torch.cat([mean, mean * (width * 0.1), third], 1)


class OrdinaryBlock(Group):
    def __init__(self):
        super().__init__(
            pre=BiasRelu(TRUNK),
            regular=Conv(TRUNK, TRUNK, 3),
            mid=BiasRelu(TRUNK, scale=True),
            final=Conv(TRUNK, TRUNK, 3, gain=0.3),
        )

    def header(self, name):
        return tokens("ordinary_block", name)

    def forward(self, x):
        return x + self.final(self.mid(self.regular(self.pre(x))))


class PoolingBlock(Group):
    def __init__(self):
        super().__init__(
            pre=BiasRelu(TRUNK),
            regular=Conv(TRUNK, HALF, 3),
            pooled=Conv(TRUNK, HALF, 3),
            pooled_relu=BiasRelu(HALF),
            to_bias=MatMul(3 * HALF, HALF),
            mid=BiasRelu(HALF, scale=True),
            final=Conv(HALF, TRUNK, 3, gain=0.3),
        )

    def header(self, name):
        return tokens("gpool_block", name)

    def forward(self, x):
        y = self.pre(x)
        bias = self.to_bias(pool(self.pooled_relu(self.pooled(y))))
        return x + self.final(self.mid(self.regular(y) + bias[:, :, None, None]))


class Trunk(Group):
    def __init__(self):
        super().__init__(
            spatial=Conv(SPATIAL_INPUTS, TRUNK, 5),
            globals=MatMul(GLOBAL_INPUTS, TRUNK),
            block1=OrdinaryBlock(),
            block2=PoolingBlock(),
            tip=BiasRelu(TRUNK),
        )

    def header(self, name):
        return tokens(name, 2, TRUNK, TRUNK, HALF, HALF, HALF)

    def forward(self, spatial, globals_):
        return self.tip(self.block2(self.block1(self.spatial(spatial) + self.globals(globals_)[:, :, None, None])))


class PolicyHead(Group):
    def __init__(self):
        super().__init__(
            p1=Conv(TRUNK, HALF, 1),
            g1=Conv(TRUNK, HALF, 1),
            g1_relu=BiasRelu(HALF),
            to_bias=MatMul(3 * HALF, HALF),
            p1_relu=BiasRelu(HALF),
            p2=Conv(HALF, 1, 1, gain=0.3),
            to_pass=MatMul(3 * HALF, 1),
        )

    def forward(self, x):
        pooled = pool(self.g1_relu(self.g1(x)))
        points = self.p2(self.p1_relu(self.p1(x) + self.to_bias(pooled)[:, :, None, None]))
        return torch.cat([points.flatten(1), self.to_pass(pooled)], 1)


class ValueHead(Group):
    def __init__(self):
        super().__init__(
            v1=Conv(TRUNK, HALF, 1),
            v1_relu=BiasRelu(HALF),
            v2=MatMul(3 * HALF, VALUE_HIDDEN, bias=True),
            v2_relu=Relu(),
            value=MatMul(VALUE_HIDDEN, 3, bias=True),
            scores=MatMul(VALUE_HIDDEN, 6, bias=True),
            ownership=Conv(HALF, 1, 1, gain=0.3),
        )
        # With so few units, none may start out dead.
        nn.init.constant_(self.v1_relu.bias, 0.3)
        nn.init.constant_(self.v2.bias, 0.5)

    def forward(self, x):
        v1 = self.v1_relu(self.v1(x))
        v2 = self.v2_relu(self.v2(pool(v1, for_value=True)))
        return self.value(v2), self.scores(v2), self.ownership(v1)[:, 0]


class Network(Group):
    def __init__(self):
        super().__init__(trunk=Trunk(), policy=PolicyHead(), value=ValueHead())

    def header(self, name):
        return tokens(name, MODEL_VERSION, SPATIAL_INPUTS, GLOBAL_INPUTS)

    def forward(self, spatial, globals_):
        trunk = self.trunk(spatial, globals_)
        return self.policy(trunk), *self.value(trunk)


def read_archive(path):
    """Yields (board size, rows) with every array cut down to that board, so that training needs no mask."""
    with np.load(path) as archive:
        ownership = archive["valueTargetsNCHW"][:, 0]
        grid = ownership.shape[1]
        spatial = np.unpackbits(archive["binaryInputNCHWPacked"], axis=2, count=grid * grid)
        spatial = spatial.reshape(-1, SPATIAL_INPUTS, grid, grid)
        policy = archive["policyTargetsNCMove"][:, 0]
        globals_, targets = archive["globalInputNC"], archive["globalTargetsNC"]
    sizes = spatial[:, 0, 0].sum(1)
    for size in map(int, np.unique(sizes)):
        rows = sizes == size
        yield size, {
            "spatial": np.packbits(spatial[rows, :, :size, :size], axis=1),
            "globals": globals_[rows],
            "moves": policy[rows, :-1].reshape(-1, grid, grid)[:, :size, :size].copy(),
            "passes": policy[rows, -1:],
            "targets": targets[rows],
            "ownership": ownership[rows, :size, :size],
        }


class Window:
    """The newest training rows, by board size."""

    def __init__(self, directory, max_rows):
        self.directory, self.max_rows = directory, max_rows
        self.archives, self.rows = {}, {}

    def refresh(self):
        # The window grows with the data, so that the first, nearly random games leave it early.
        paths = sorted(self.directory.glob("*/tdata/*.npz"), key=lambda path: path.stat().st_mtime, reverse=True)
        kept, count = {}, 0
        for path in paths[: len(paths) // 2 + 1]:
            if count >= self.max_rows:
                break
            kept[path] = self.archives.get(path) or dict(read_archive(path))
            count += sum(len(rows["targets"]) for rows in kept[path].values())
        self.archives, self.rows = kept, {}
        for size in {size for archive in kept.values() for size in archive}:
            pieces = [archive[size] for archive in kept.values() if size in archive]
            self.rows[size] = {key: np.concatenate([piece[key] for piece in pieces]) for key in pieces[0]}
        return count

    def sample(self, random, batch_size):
        """Rows of one board size in a random orientation."""
        counts = np.array([len(rows["targets"]) for rows in self.rows.values()])
        choice = random.choice(len(counts), p=counts / counts.sum())
        indexes = random.integers(counts[choice], size=batch_size)
        batch = {key: array[indexes] for key, array in list(self.rows.values())[choice].items()}
        batch["spatial"] = np.unpackbits(batch["spatial"], axis=1, count=SPATIAL_INPUTS)

        turns, mirror = random.integers(4), random.choice([1, -1])
        for key in ("spatial", "moves", "ownership"):
            batch[key] = np.rot90(batch[key], turns, (-2, -1))[..., ::mirror]
        batch = {key: torch.from_numpy(np.ascontiguousarray(array, np.float32)) for key, array in batch.items()}

        keep = batch["targets"][:, KEEP_HISTORY]
        batch["spatial"][:, PREVIOUS_MOVES] *= keep[:, :, None, None]
        batch["globals"][:, PREVIOUS_PASSES] *= keep
        batch["spatial"] = batch["spatial"].contiguous(memory_format=torch.channels_last)
        return batch


def losses(network, batch):
    policy, value, scores, ownership = network(batch["spatial"], batch["globals"])
    targets = batch["targets"]
    horizon = lambda first: targets[:, first : first + 4]
    huber = lambda x, y, delta: F.huber_loss(x, y, reduction="none", delta=delta)

    visits = torch.cat([batch["moves"].flatten(1), batch["passes"]], 1)
    # The search's later opinions are far less noisy than the outcome alone.
    blend = 0.35 * horizon(OUTCOME) + 0.3 * horizon(LONG_TERM) + 0.2 * horizon(MID_TERM) + 0.15 * horizon(SHORT_TERM)
    mean, lead = scores[:, 0], scores[:, 2]
    spread, time_left, winloss_error, score_error = F.softplus(scores[:, [1, 3, 4, 5]]).unbind(1)

    with torch.no_grad():
        probabilities = value.softmax(1)
        short = horizon(SHORT_TERM)
        winloss_miss = (probabilities[:, 0] - probabilities[:, 1]) - (short[:, 0] - short[:, 1])
        score_miss = (mean * POINTS_PER_SCORE_OUTPUT - short[:, 3]) / 10
        final_miss = mean - horizon(OUTCOME)[:, 3] / POINTS_PER_SCORE_OUTPUT

    owned = F.binary_cross_entropy_with_logits(2 * ownership, (1 + batch["ownership"]) / 2, reduction="none")
    # Few rows have a measured lead; elsewhere the coming score stands in for it, weakly.
    has_lead = targets[:, HAS_LEAD]
    lead_target = torch.where(has_lead > 0, targets[:, LEAD], short[:, 3]) / POINTS_PER_SCORE_OUTPUT
    terms = {
        "policy": targets[:, HAS_POLICY] * F.cross_entropy(policy, F.normalize(visits, p=1), reduction="none"),
        "value": 1.5 * F.cross_entropy(value, blend[:, :3], reduction="none"),
        "ownership": 1.5 * targets[:, HAS_OWNERSHIP] * owned.mean((1, 2)),
        "score": 0.8 * huber(mean, blend[:, 3] / POINTS_PER_SCORE_OUTPUT, 0.5),
        "lead": (0.05 + 0.5 * has_lead) * huber(lead, lead_target, 0.4),
        "spread": 0.05 * targets[:, HAS_OWNERSHIP] * huber(spread**2, final_miss**2, 1.0),
        "time": 0.05 * huber(time_left, targets[:, TIME_LEFT] / 40, 1.0),
        "errors": huber(winloss_error**2, winloss_miss**2, 0.4) + 0.02 * huber(score_error**2, score_miss**2, 1.0),
    }
    return {name: term.mean() for name, term in terms.items()}


class Trainer:
    BATCH_SIZE, AVERAGING_STEPS = 128, 300

    def __init__(self, checkpoint):
        self.checkpoint, self.generation = checkpoint, 0
        self.network, self.average = Network().to(memory_format=torch.channels_last), Network()
        self.average.load_state_dict(self.network.state_dict())
        self.optimizer = torch.optim.AdamW(self.network.parameters(), betas=(0.9, 0.99), weight_decay=0.01)
        self.random = np.random.default_rng()
        if checkpoint.exists():
            self.generation, *states = torch.load(checkpoint)
            for part, state in zip((self.network, self.average, self.optimizer), states):
                part.load_state_dict(state)

    def step(self, window, learning_rate):
        terms = losses(self.network, window.sample(self.random, self.BATCH_SIZE))
        self.optimizer.param_groups[0]["lr"] = learning_rate
        self.optimizer.zero_grad()
        sum(terms.values()).backward()
        nn.utils.clip_grad_norm_(self.network.parameters(), 2.0)
        self.optimizer.step()
        with torch.no_grad():
            for averaged, current in zip(self.average.parameters(), self.network.parameters()):
                averaged.lerp_(current, 1 / self.AVERAGING_STEPS)
        return {name: term.item() for name, term in terms.items()}

    def publish(self, models):
        self.generation += 1
        name = f"tiny-g{self.generation}"
        (models / name).mkdir(exist_ok=True)
        (models / name / "model.bin.gz").write_bytes(gzip.compress(self.average.export(name), mtime=0))
        states = [part.state_dict() for part in (self.network, self.average, self.optimizer)]
        torch.save([self.generation, *states], self.checkpoint)


def write_config(path, changes):
    changed = {change.split("=")[0] for change in changes}
    kept = [line for line in (HERE / "selfplay.cfg").read_text().splitlines() if line.split(" =")[0] not in changed]
    path.write_text("\n".join(kept + changes) + "\n")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("directory", type=Path, help="for the games, the models and the checkpoint")
    parser.add_argument("--minutes", type=float, required=True)
    parser.add_argument("--games", type=int, required=True, help="for each generation")
    parser.add_argument("--learning-rate", type=float, required=True)
    parser.add_argument("--window", type=int, default=1_500_000, help="the most rows to train on")
    parser.add_argument("--set", nargs="*", default=[], metavar="KEY=VALUE", help="changes to selfplay.cfg")
    parser.add_argument("--quorin", default=HERE.parents[1] / "build" / "quorin")
    args = parser.parse_args()

    torch.set_num_threads(1)
    models, games = args.directory / "models", args.directory / "games"
    models.mkdir(parents=True, exist_ok=True)
    trainer, window = Trainer(args.directory / "checkpoint.pt"), Window(games, args.window)
    command = [args.quorin, "selfplay", "-config", write_config(args.directory / "selfplay.cfg", args.set)]
    command += ["-models-dir", models, "-output-dir", games, "-max-games-total", str(args.games)]

    deadline = time.monotonic() + 60 * args.minutes
    while time.monotonic() < deadline:
        with subprocess.Popen(command, stdout=subprocess.DEVNULL) as selfplay:
            rows, history = window.refresh(), []
            while rows and (selfplay.poll() is None or len(history) < 2 * Trainer.AVERAGING_STEPS):
                history.append(trainer.step(window, args.learning_rate))
        if selfplay.returncode != 0:
            raise SystemExit(f"selfplay ended with status {selfplay.returncode}")
        if history:
            trainer.publish(models)
            means = " ".join(f"{name} {np.mean([terms[name] for terms in history]):.3f}" for name in history[0])
            print(f"generation {trainer.generation}: {rows} rows, {len(history)} steps, {means}", flush=True)


if __name__ == "__main__":
    main()
