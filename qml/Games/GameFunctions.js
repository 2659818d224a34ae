.pragma library

// Random helpers the games share, on the scene's uniform random source in [0, 1).

// 1 or -1, each half of the time.
function randomPosRot() {
    return Math.round(Math.random()) === 1 ? 1 : -1;
}

function getRandomArbitrary(min, max) {
    return Math.random() * (max - min) + min;
}

// As getRandomArbitrary, but never near 0: values strictly between -1 and 1 become 3.
function produceRandomPosition(min, max) {
    const value = getRandomArbitrary(min, max);
    return value > -1 && value < 1 ? 3 : value;
}
